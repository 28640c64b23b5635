#include "app/screenshot.h"

#include <fmt/format.h>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "app/input_script.h"
#include "app/stop_signals.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/assets/png_file.h"
#include "engine/render/render_service.h"
#include "engine/ui/ui_service.h"

int screenshotCommand(const Options& options) {
  eng::WindowOptions w;
  w.width = options.width;
  w.height = options.height;
  w.headless = true;
  w.vSyncCount = 0;
  w.gles = options.gles;
  auto window = eng::Window::open(w);
  if (!window) {
    fmt::print(stderr, "asylum: no GL context for a screenshot\n");
    return 1;
  }
  auto renderer = eng::makeGlRenderer();
  if (!renderer) {
    fmt::print(stderr, "asylum: the renderer cannot start on this GL context\n");
    return 1;
  }
  // After the window, whose start hands these signals to its own queue, and before the scene's
  // load, so that a stop asked for while it loads is seen too.
  watchStopSignals();
  GameSession session;
  if (!session.start(options, window->width(), window->height(), true)) return 1;
  eng::World& world = session.world;
  world.service<eng::UiService>().setScreenDensity(options.dpi);
  if (!options.inputScript.empty()) {
    const std::string error = loadInputScript(options.inputScript, world.service<eng::Input>().script(), static_cast<float>(window->height()));
    if (!error.empty()) {
      fmt::print(stderr, "asylum: {}\n", eng::log::printable(error));
      return 1;
    }
  }
  // Play on the null renderer, which still tracks what the cameras see, and draw only the
  // frame that is kept.
  // With the bot playing, --at still picks the moment; without it the bot's end does.
  const double until = options.autoplay && options.screenshotAt <= 0 ? 600 : options.screenshotAt;
  while (world.time().realTime() + 1e-9 < until) {
    if (const int signal = stopSignal()) {
      fmt::print(stderr, "asylum: stopped by signal {}\n", signal);
      return 128 + signal;
    }
    if (session.bot && session.bot->finished()) break;
    world.step(1.0 / options.fps);
  }
  auto& render = world.service<eng::RenderService>();
  render.setRenderer(std::move(renderer));
  world.step(1.0 / options.fps);
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  if (!render.renderer().readScreen(pixels, width, height) || !eng::writePng(options.screenshot, width, height, pixels)) return 1;
  fmt::print("{}: {}x{}, scene {} after {:.1f} s, {} draw calls\n", options.screenshot, width, height, world.sceneName(),
             world.time().realTime(), render.lastFrame().drawCalls);
  return session.bot && session.bot->finished() ? session.bot->exitCode() : 0;
}
