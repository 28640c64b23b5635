// The real game frame: the bot plays the whole normal escape headless, from the title menu to
// the closing scene, and every simulated frame of the level is timed (everything but the GL
// draw: no renderer is set, the HUD's layout runs). Reported: the frame's p50 and p99, heap
// allocations per frame (the bot's own planning and report lines included), and the frame in
// which the level loads (its scene and navigation mesh).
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

}  // namespace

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
    std::vector<double> frameMs;
    std::vector<double> allocations;
    double loadMs = 0;
    int loads = world.sceneLoads();
    while (!session.bot->finished() && world.time().realTime() < 1800) {
      const int64_t before = gAllocations.load();
      const auto t0 = std::chrono::steady_clock::now();
      world.step(1.0 / 60.0);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      const bool inLevel = world.sceneName() == "Level_1";
      if (world.sceneLoads() != loads) {
        loads = world.sceneLoads();
        if (inLevel) loadMs = ms;
        continue;  // a frame that loads a scene is counted as the load
      }
      if (!inLevel) continue;
      frameMs.push_back(ms);
      allocations.push_back(double(gAllocations.load() - before));
    }
    if (session.bot->exitCode() != 0) state.SkipWithError("the bot did not escape");
    double allocationsTotal = 0;
    for (double a : allocations) allocationsTotal += a;
    state.counters["frames"] = double(frameMs.size());
    state.counters["p50_ms"] = percentile(frameMs, 0.5);
    state.counters["p99_ms"] = percentile(frameMs, 0.99);
    state.counters["allocs_p50"] = percentile(allocations, 0.5);
    state.counters["allocs_mean"] = frameMs.empty() ? 0 : allocationsTotal / double(frameMs.size());
    state.counters["level_load_ms"] = loadMs;
  }
}
BENCHMARK(EscapeFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
