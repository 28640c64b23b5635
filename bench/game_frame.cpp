// The real game frame: the bot plays the whole normal escape headless, from the title menu to
// the closing scene, and every simulated frame of the level is timed (everything but the GL
// draw: no renderer is set, the HUD's layout runs). Reported: the frame's p50 and p99, heap
// allocations per frame once the level has run for a second (the bot's own planning and report
// lines counted apart from the game's), and the frame in which the level loads (its scene and
// navigation mesh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "engine/core/log.h"
#include "counted_allocations.h"

namespace {

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size())))];
}

double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / double(v.size());
}

}  // namespace

// The level's first second settles (first paths, first sounds, pools filling); frames after it
// are the steady ones. A debugger finds what they allocate by stopping on `operator new` while
// this is true.
volatile bool gInSteadyFrame = false;

static void EscapeFrame(benchmark::State& state) {
  for (auto _ : state) {
    GameSession session;
    Options options;
    options.autoplay = true;
    options.autoplayEscape = "normal";
    if (!session.start(options, 1280, 720, true)) {
      state.SkipWithError("the game did not start");
      return;
    }
    eng::log::setSink([](const eng::LogLine&) {});
    eng::World& world = session.world;
    gCountedApart = session.bot;
    std::vector<double> frameMs, allocations, botAllocations;
    double loadMs = 0, levelStart = 0;
    int loads = world.sceneLoads();
    while (!session.bot->finished() && world.time().realTime() < 1800) {
      const bool steady = world.sceneName() == "Level_1" && world.time().realTime() - levelStart >= 1.0;
      const int64_t before = gAllocations.load(), botBefore = gAllocationsApart.load();
      gInSteadyFrame = steady;
      const auto t0 = std::chrono::steady_clock::now();
      world.step(1.0 / 60.0);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      gInSteadyFrame = false;
      const bool inLevel = world.sceneName() == "Level_1";
      if (world.sceneLoads() != loads) {
        loads = world.sceneLoads();
        if (inLevel) {
          loadMs = ms;
          levelStart = world.time().realTime();
        }
        continue;  // a frame that loads a scene is counted as the load
      }
      if (!inLevel) continue;
      frameMs.push_back(ms);
      if (!steady) continue;
      allocations.push_back(double(gAllocations.load() - before));
      botAllocations.push_back(double(gAllocationsApart.load() - botBefore));
    }
    gCountedApart = nullptr;
    if (session.bot->exitCode() != 0) state.SkipWithError("the bot did not escape");
    state.counters["frames"] = double(frameMs.size());
    state.counters["p50_ms"] = percentile(frameMs, 0.5);
    state.counters["p99_ms"] = percentile(frameMs, 0.99);
    state.counters["steady_frames"] = double(allocations.size());
    state.counters["allocs_mean"] = mean(allocations);
    state.counters["allocs_max"] = allocations.empty() ? 0 : *std::max_element(allocations.begin(), allocations.end());
    state.counters["bot_allocs_mean"] = mean(botAllocations);
    state.counters["level_load_ms"] = loadMs;
  }
}
BENCHMARK(EscapeFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
