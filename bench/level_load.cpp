// Loading the first level as the game does, from the call to load it to the end of the frame
// that switches to it: its file read, its navigation mesh built, its objects made and woken.
// The first load in a process also makes the procedural textures and synthesises the sounds
// the level names; a reload finds them made. Run the binary afresh for each first load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scenes.h"

namespace {

double loadLevelMs() {
  eng::World world;
  world.service<eng::AudioService>().install(std::make_unique<eng::CaptureBackend>());
  const auto t0 = std::chrono::steady_clock::now();
  world.service<eng::Scenes>().load("Level_1");
  world.step(1.0 / 60.0);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (world.sceneName() != "Level_1") return -1;
  return ms;
}

void Load(benchmark::State& state) {
  eng::log::setSink([](const eng::LogLine&) {});
  double ms = 0;
  for (auto _ : state) {
    ms = loadLevelMs();
    if (ms < 0) {
      state.SkipWithError("Level_1 did not load");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["load_ms"] = ms;
}

}  // namespace

// Registered in this order: the first load runs first, in a process that has made nothing yet.
BENCHMARK(Load)->Name("Level1FirstLoad")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Name("Level1Reload")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
