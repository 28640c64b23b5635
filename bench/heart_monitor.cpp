// The heart monitor's whole per-frame work: scroll, mask, clear and redraw its 256x64 texture.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "ui/hud/SimpleECG.h"

static void HeartMonitorFrame(benchmark::State& state) {
  eng::World world;
  auto& ecg = world.createObject("ECG").addComponent<SimpleECG>();
  world.step(1.f / 60);
  for (auto _ : state) world.step(1.f / 60);
  benchmark::DoNotOptimize(ecg.texture()->data());
}
BENCHMARK(HeartMonitorFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
