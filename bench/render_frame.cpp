// One frame of a test level at 1280 x 720 on the software GL (llvmpipe): the level of the
// simulation workload (1,986 wall and header boxes and its floor, with a ceiling so that the
// frame is an indoor one, merged per lighting cell as level geometry is), seven ceiling lamps and
// the flashlight with its shadow (8 lights), film grain, colour adjustments, vignette, bloom
// and colour fringing, the fog, sparks and an interface on top. Prints milliseconds per frame
// and draw calls, then runs itself again with LP_NUM_THREADS=2. Before every frame it times a
// reference pass at the same size (clear, one trilinear sRGB-textured triangle over the screen,
// finish) and gives the frame in those passes too, a figure that compares across machines; the
// two side by side see the same load of a shared machine, and the processor time of both (all
// of Mesa's threads) gives the same figure again, steadier still when other work crowds the machine.
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/reference_pass.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/assets/png_file.h"
#include "engine/render/assets/procedural_textures.h"
#include "engine/render/assets/render_assets.h"
#include "engine/render/batch/static_batch.h"
#include "engine/render/frame/renderer.h"
#include "engine/render/gl/gl_program.h"

extern char** environ;

using namespace eng;

namespace {

constexpr int kWarmUp = 30, kFrames = 300;

// The screen the frames are drawn on: the timed ones at 1280 x 720, and a few at a phone's
// 1920 x 1080 for the bytes its render targets move.
struct Screen {
  int width = 1280, height = 720, frames = kFrames;
  std::string keepFrame;  // a PNG file for the last frame, to compare pictures by numbers
};

struct Level {
  std::shared_ptr<Mesh> wallX, wallZ, header, slab, lamp;  // slab: one cell of floor or ceiling
  // The walls merged per lighting cell, as the level's mesh builder does with a level map.
  std::unique_ptr<StaticBatch> batch = std::make_unique<StaticBatch>();
  std::vector<DrawItem> items;
  std::vector<LightDesc> lights;
  int walls = 0, headers = 0;
};

// The workload's rule: cell (i, j) covers x 2i..2i+2, z 2j..2j+2; corridors share one id.
long roomOf(int i, int j) {
  if (i < 0 || j < 0 || i >= 65 || j >= 30) return -2;
  if (i % 5 == 0 || j % 5 == 2) return -1;
  return ((i / 5) * 2 + (i % 5 - 1) / 2) * 100000L + (j / 5) * 2 + (j % 5 >= 3 ? 1 : 0);
}

Level buildLevel(RenderAssets& a) {
  Level l;
  l.wallX = std::make_shared<Mesh>(Mesh::box({2.2f, 3, 0.2f}, 0.5f));
  l.wallZ = std::make_shared<Mesh>(Mesh::box({0.2f, 3, 2.2f}, 0.5f));
  l.header = std::make_shared<Mesh>(Mesh::box({2.2f, 0.8f, 0.2f}, 0.5f));
  l.slab = std::make_shared<Mesh>(Mesh::plane(2, 0.5f));
  l.lamp = a.mesh("ceiling_lamp");
  const Material* plaster = a.material("plaster_wall").get();
  auto put = [&](const Mesh* m, const Material* mat, const Vec3& at, int submesh = 0, const Vec3& euler = Vec3(0)) {
    l.batch->add(*m, submesh, mat, glm::translate(Mat4(1), at) * glm::mat4_cast(eulerToQuat(euler)), 1);
  };
  for (int i = 0; i < 65; ++i)
    for (int j = 0; j <= 30; ++j) {
      if (roomOf(i, j - 1) == roomOf(i, j)) continue;
      const bool door = (i % 5 == 1 || i % 5 == 3) && (j % 5 == 2 || j % 5 == 3) && j > 0 && j < 30;
      if (door) {
        put(l.header.get(), plaster, {2 * i + 1, 2.6f, 2 * j});
        ++l.headers;
      } else {
        put(l.wallX.get(), plaster, {2 * i + 1, 1.5f, 2 * j});
        ++l.walls;
      }
    }
  for (int i = 0; i <= 65; ++i)
    for (int j = 0; j < 30; ++j)
      if (roomOf(i - 1, j) != roomOf(i, j)) {
        put(l.wallZ.get(), plaster, {2 * i, 1.5f, 2 * j + 1});
        ++l.walls;
      }
  // The workload's 130 x 60 floor, and a ceiling over it, laid cell by cell as a level map does.
  for (int i = 0; i < 65; ++i)
    for (int j = 0; j < 30; ++j) {
      put(l.slab.get(), a.material("floor_tiles").get(), {2 * i + 1, 0, 2 * j + 1});
      put(l.slab.get(), a.material("ceiling_concrete").get(), {2 * i + 1, 3, 2 * j + 1}, 0, {180, 0, 0});
    }

  // Lamps down the first corridor (z 4..6), in front of the player.
  const Material* shade = a.material("lamp_shade").get();
  const Material* bulb = a.material("lamp_bulb_warm").get();
  for (int k = 0; k < 7; ++k) {
    const Vec3 at(13.f + 4 * k, 3, 5);
    put(l.lamp.get(), shade, at, 0);
    put(l.lamp.get(), bulb, at, 1);
    LightDesc light;
    light.position = at - Vec3(0, 0.65f, 0);
    light.color = Color(1, 0.78f, 0.5f);
    light.intensity = 1.6f;
    light.range = 6;
    l.lights.push_back(light);
  }
  l.items = l.batch->items();
  return l;
}

std::unique_ptr<Window> openScreen(const Screen& screen) {
  WindowOptions o;
  o.headless = true;
  o.width = screen.width;
  o.height = screen.height;
  o.vSyncCount = 0;
  return Window::open(o);
}

double processMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Figures {
  double mean = 0, p50 = 0, p99 = 0;
  double passMs = 0;       // the reference pass, p50
  double passes = 0;       // p50 of each frame over the reference pass drawn just before it
  double processPasses = 0;  // the same in processor time
  int drawCalls = 0, triangles = 0, visible = 0;
  // Pixels that passed the depth test in one frame, post passes included, in screens: the
  // shading work, which unlike the time does not move with the machine's load.
  double screensShaded = 0;
  double bytesWritten = 0, bytesRead = 0;  // by the render targets, in the last frame
};

Figures measure(float renderScale, const Screen& screen = {}) {
  const int kWidth = screen.width, kHeight = screen.height;
  auto window = openScreen(screen);
  auto renderer = window ? makeGlRenderer() : nullptr;
  if (!renderer) {
    fmt::print("no GL context: nothing to measure\n");
    std::exit(1);
  }
  ReferencePass reference(kWidth, kHeight);
  if (!reference.build()) std::exit(1);
  RenderAssets& assets = RenderAssets::global();
  Level level = buildLevel(assets);
  static bool counted = false;
  if (!counted) {
    fmt::print("level: {} walls, {} headers, merged into {} draw items; {} lights\n", level.walls, level.headers, level.items.size(),
               level.lights.size() + 1);
    counted = true;
  }

  CameraView cam;
  cam.position = {11, 1.6f, 5};
  cam.rotation = eulerToQuat({4, 90, 0});  // down the corridor, along +x
  cam.fieldOfView = 62;
  cam.nearClip = 0.05f;
  cam.farClip = 80;
  cam.postProcessing = true;
  auto cookie = makeFlashlightCookie();
  LightDesc torch;
  torch.type = LightType::Spot;
  torch.position = cam.position + Vec3(0.25f, -0.3f, -0.28f);
  torch.direction = glm::normalize(Vec3(1, -0.25f, 0.02f));
  torch.intensity = 10;
  torch.range = 20;
  torch.spotAngle = 44;
  torch.shadows = true;
  torch.cookie = cookie.get();

  PostProfile profile;
  profile.add<FilmGrain>().intensity.override(0.3f);
  profile.add<ColorAdjustments>().saturation.override(-30);
  profile.get<ColorAdjustments>()->contrast.override(15);
  profile.add<Vignette>().intensity.override(0.45f);
  profile.add<Bloom>().intensity.override(0.7f);
  profile.add<ChromaticAberration>().intensity.override(0.15f);
  RendererData pipeline;
  pipeline.features.push_back({"Fog", true, makeFogMaterial(Color(0.03f, 0.04f, 0.045f), 0.06f, 1.5f)});

  ParticleSimulation sparks;
  sparks.settings.worldSpace = true;
  sparks.settings.rateOverTime = 150;
  sparks.settings.startLifetime = {0.1f, 0.8f};
  sparks.settings.startSize = {0.03f, 0.06f};
  sparks.settings.gravityModifier = 0.2f;
  sparks.settings.maxParticles = 300;
  sparks.settings.shape = ParticleSettings::Shape::Sphere;
  sparks.settings.radius = 0.1f;
  sparks.play();
  const Mat4 sparksAt = glm::translate(Mat4(1), Vec3(21, 2.3f, 5));

  UiDrawList ui;
  ui.screenWidth = kWidth;
  ui.screenHeight = kHeight;
  for (int k = 0; k < 40; ++k) {
    UiQuad q;
    const float x = 20.f + 30 * k, y = 660;
    q.corners[0] = {x, y};
    q.corners[1] = {x + 24, y};
    q.corners[2] = {x + 24, y + 40};
    q.corners[3] = {x, y + 40};
    q.color = Color(0, 0, 0, 0.5f);
    ui.quads.push_back(q);
  }

  RenderFrame frame;
  std::vector<double> times, passTimes, ratios, processRatios;
  Figures f;
  for (int n = 0; n < kWarmUp + screen.frames; ++n) {
    const auto passStart = std::chrono::steady_clock::now();
    const double passProcess = processMs();
    reference.draw();
    const double passMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - passStart).count();
    const double passProcessMs = processMs() - passProcess;
    sparks.simulate(1.f / 60, sparksAt);
    frame.clear();
    frame.width = kWidth;
    frame.height = kHeight;
    frame.time = n / 60.f;
    frame.cameras.push_back(cam);
    frame.lights = level.lights;
    frame.lights.push_back(torch);
    frame.items = level.items;
    frame.particles.push_back({&sparks, assets.material("spark").get(), Mat4(1), 1});
    frame.volumes.push_back({&profile});
    frame.pipeline = &pipeline;
    frame.ui = &ui;
    frame.renderScale = renderScale;
    // OpenGL ES has no count of samples, only whether any passed.
    const bool counted = n == kWarmUp && epoxy_is_desktop_gl();
    GLuint query = 0;
    if (counted) {
      glGenQueries(1, &query);
      glBeginQuery(GL_SAMPLES_PASSED, query);
    }
    const auto start = std::chrono::steady_clock::now();
    const double startProcess = processMs();
    const FrameStats& s = renderer->renderFrame(frame);
    if (counted) {
      glEndQuery(GL_SAMPLES_PASSED);
      GLuint samples = 0;
      glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
      glDeleteQueries(1, &query);
      f.screensShaded = static_cast<double>(samples) / (kWidth * kHeight);
    }
    renderer->finish();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double processFrameMs = processMs() - startProcess;
    if (n == kWarmUp + screen.frames - 1 && !screen.keepFrame.empty()) {
      std::vector<uint8_t> rgba;
      int w = 0, h = 0;
      if (!renderer->readScreen(rgba, w, h) || !writePng(screen.keepFrame, w, h, rgba)) fmt::print("{} cannot be written\n", screen.keepFrame);
    }
    window->swap();
    if (n >= kWarmUp) {
      times.push_back(ms);
      passTimes.push_back(passMs);
      ratios.push_back(ms / passMs);
      processRatios.push_back(processFrameMs / std::max(passProcessMs, 1e-3));
    }
    f.drawCalls = s.drawCalls;
    f.bytesWritten = s.bytesWritten;
    f.bytesRead = s.bytesRead;
    f.triangles = s.triangles;
    f.visible = static_cast<int>(std::count(s.itemVisible.begin(), s.itemVisible.end(), 1));
  }
  std::sort(times.begin(), times.end());
  for (double t : times) f.mean += t;
  f.mean /= times.size();
  f.p50 = times[times.size() / 2];
  f.p99 = times[std::min(times.size() - 1, static_cast<size_t>(std::ceil(times.size() * 0.99)) - 1)];
  f.passMs = median(passTimes);
  f.passes = median(ratios);
  f.processPasses = median(processRatios);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  log::setEnabled(false);
  const char* threads = std::getenv("LP_NUM_THREADS");
  fmt::print("{}, LP_NUM_THREADS={}\n", std::getenv("ASYLUM_GLES") ? "OpenGL ES (ASYLUM_GLES)" : "desktop OpenGL",
             threads ? threads : "(all cores)");
  // --frame FILE: only the frame, at full size, into a PNG.
  if (argc == 3 && std::string(argv[1]) == "--frame") {
    measure(1, {1280, 720, 1, argv[2]});
    return 0;
  }
  // At full size, and with the 3D view drawn at half size as the game does on this renderer.
  for (const float scale : {1.f, 0.5f}) {
    const Figures f = measure(scale);
    fmt::print("{} frames at {}x{}, 3D view at {}x: mean {:.2f} ms, p50 {:.2f} ms, p99 {:.2f} ms; {} draw calls, {} triangles, {} of "
               "the items seen; reference pass p50 {:.2f} ms; {:.1f} reference passes (p50), {:.1f} in processor time{}\n",
               kFrames, Screen{}.width, Screen{}.height, scale, f.mean, f.p50, f.p99, f.drawCalls, f.triangles, f.visible, f.passMs, f.passes,
               f.processPasses, f.screensShaded > 0 ? fmt::format("; {:.2f} screens of pixels shaded", f.screensShaded) : std::string());
  }
  if (!threads) {
    const Figures f = measure(1, {1920, 1080, 3});
    fmt::print("at 1920x1080, 3D view at 1x: render targets write {:.1f} MB and read {:.1f} MB a frame ({:.1f} MB in all), as a tiled GPU "
               "moves them\n",
               f.bytesWritten / 1e6, f.bytesRead / 1e6, (f.bytesWritten + f.bytesRead) / 1e6);
  }
  if (!threads && argc == 1) {
    // Mesa reads the thread count once, when it starts, so the two-thread figure needs a
    // fresh process.
    std::fflush(stdout);
    setenv("LP_NUM_THREADS", "2", 1);
    char again[] = "--two-threads";
    char* args[] = {argv[0], again, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, args, environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
    }
  }
  return 0;
}
