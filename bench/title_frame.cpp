// How long the player waits for the title menu: from the start of the program to its first frame
// drawn and finished on the software GL (llvmpipe) at 1280 x 720 — the window and its context, the
// renderer and its shaders, the intro scene, the first frame with every shader form it needs.
// Each stage is printed; a fresh process is the only honest start, so it runs itself three times.
// Then the menu as it stays on screen: its frames in reference passes (see bench_render_frame),
// with the 3D view at the screen's size and at half, as the game draws it on software GL.
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/game_session.h"
#include "bench/support/reference_pass.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/render_service.h"

extern char** environ;

namespace {

const auto kStart = std::chrono::steady_clock::now();

double sinceStart() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count(); }

int firstFrame() {
  eng::log::setEnabled(false);
  eng::WindowOptions w;
  w.headless = true;
  w.vSyncCount = 0;
  w.gles = std::getenv("ASYLUM_GLES") != nullptr;
  auto window = eng::Window::open(w);
  if (!window) {
    fmt::print("no GL context: nothing to measure\n");
    return 1;
  }
  const double windowMs = sinceStart();
  auto renderer = eng::makeGlRenderer();
  if (!renderer) return 1;
  const double rendererMs = sinceStart();
  Options options;
  options.headless = true;
  GameSession session;
  if (!session.start(options, window->width(), window->height(), true)) return 1;
  auto& render = session.world.service<eng::RenderService>();
  render.setRenderer(std::move(renderer));
  const double sceneMs = sinceStart();
  session.world.step(1.0 / 60.0);
  render.renderer().finish();
  const double frameMs = sinceStart();
  fmt::print("{}: title menu's first frame {:.0f} ms after start (window and context {:.0f}, renderer {:.0f}, intro scene {:.0f}, "
             "the frame {:.0f}, of it drawing {:.0f}); {} draw calls\n",
             w.gles ? "OpenGL ES" : "desktop OpenGL", frameMs, windowMs, rendererMs - windowMs, sceneMs - rendererMs,
             frameMs - sceneMs, render.lastRenderSeconds() * 1e3, render.lastFrame().drawCalls);

  ReferencePass reference(window->width(), window->height());
  if (!reference.build()) return 1;
  for (const float scale : {1.f, 0.5f}) {
    render.renderScale = scale;
    std::vector<double> passes;
    for (int n = 0; n < 70; ++n) {
      auto t0 = std::chrono::steady_clock::now();
      reference.draw();
      const double passMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      t0 = std::chrono::steady_clock::now();
      session.world.step(1.0 / 60.0);
      render.renderer().finish();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (n >= 10) passes.push_back(ms / passMs);
    }
    std::sort(passes.begin(), passes.end());
    fmt::print("  the menu's frames, 3D view at {}x: {:.1f} reference passes (p50), {} draw calls\n", scale, passes[passes.size() / 2],
               render.lastFrame().drawCalls);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--once") == 0) return firstFrame();
  char once[] = "--once";
  char* args[] = {argv[0], once, nullptr};
  for (int run = 0; run < 3; ++run) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, args, environ) != 0) return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  }
  return 0;
}
