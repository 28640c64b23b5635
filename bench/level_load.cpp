// Loading the first level as the game does, from the call to load it to its first frame drawn
// and finished: its file read, its navigation mesh built, its objects made and woken, then the
// frame that shows it, on software GL at 1280 x 720 when there is a GL context (the shader
// forms, textures and meshes it sees reach the GPU in it). The second frame is given apart:
// it is where the renderer gets ready for the rest of the level, during its opening texts. The first load in a process also makes the
// procedural textures and synthesises the sounds the level names; a reload finds them made.
// Run the binary afresh for each first load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/render_service.h"
#include "engine/scene/scenes.h"

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

struct Load {
  double switched = -1;  // the load call to the end of the frame that switched to the level
  double drawn = -1;     // the load call to its first frame drawn and finished
  double prepared = -1;  // its second frame, where the renderer gets ready for the whole level
  int drawCalls = 0;
};

std::unique_ptr<eng::Window>& screen() {
  static std::unique_ptr<eng::Window> window = [] {
    eng::WindowOptions o;
    o.headless = true;
    o.vSyncCount = 0;
    return eng::Window::open(o);
  }();
  return window;
}

Load loadLevel() {
  eng::World world;
  world.service<eng::AudioService>().install(std::make_unique<eng::CaptureBackend>());
  auto& render = world.service<eng::RenderService>();
  if (screen()) {
    render.setRenderer(eng::makeGlRenderer());
    // As the game draws on software GL.
    if (screen()->softwareRendering()) render.renderScale = 0.5f;
  }
  Load l;
  const auto t0 = Clock::now();
  world.service<eng::Scenes>().load("Level_1");
  world.step(1.0 / 60.0);
  l.switched = msSince(t0);
  if (world.sceneName() != "Level_1") return {};
  world.step(1.0 / 60.0);
  render.renderer().finish();
  l.drawn = msSince(t0);
  l.drawCalls = render.lastFrame().drawCalls;
  const auto t1 = Clock::now();
  world.step(1.0 / 60.0);
  render.renderer().finish();
  l.prepared = msSince(t1);
  return l;
}

void LoadLevel(benchmark::State& state) {
  eng::log::setSink([](const eng::LogLine&) {});
  Load l;
  for (auto _ : state) {
    l = loadLevel();
    if (l.switched < 0) {
      state.SkipWithError("Level_1 did not load");
      return;
    }
    state.SetIterationTime(l.drawn / 1000.0);
  }
  state.counters["load_ms"] = l.switched;
  state.counters["first_frame_ms"] = l.drawn - l.switched;
  state.counters["draw_calls"] = l.drawCalls;
  state.counters["second_frame_ms"] = l.prepared;
}

}  // namespace

// Registered in this order: the first load runs first, in a process that has made nothing yet.
BENCHMARK(LoadLevel)->Name("Level1FirstLoad")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadLevel)->Name("Level1Reload")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
