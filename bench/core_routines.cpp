// Routine resumes and a frame full of waiting routines.
#include <benchmark/benchmark.h>

#include "counted_allocations.h"

#include "engine/core/world.h"

using namespace eng;

namespace {
struct Ticker : Component {
  int64_t wakes = 0;
  Routine everyFrame() {
    for (;;) {
      co_await NextFrame();
      ++wakes;
    }
  }
  Routine every(double s) {
    for (;;) {
      co_await Seconds(s);
      ++wakes;
    }
  }
  Routine everyReal(double s) {
    for (;;) {
      co_await RealSeconds(s);
      ++wakes;
    }
  }
  // Shared by every whenFlag() routine of this component; the benchmark sets it between frames.
  bool flag = false;
  Routine whenFlag() {
    for (;;) {
      co_await Until([this] { return flag; });
      ++wakes;
      // Gives up the rest of the frame, so a flag that stays true cannot wake the routine again
      // and again within it.
      co_await NextFrame();
    }
  }
};
}  // namespace

// One routine woken every frame: the frame's cost over the empty frame is the resume.
static void RoutineResume(benchmark::State& state) {
  World world;
  auto& t = world.createObject("t").addComponent<Ticker>();
  for (int i = 0; i < 1000; ++i) t.startRoutine(t.everyFrame());
  for (auto _ : state) world.step(1.f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
  // An inverted rate is time per item: 1000 resumes in a 50 µs frame come out as 50 ns each.
  state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert) ;
}
BENCHMARK(RoutineResume)->Unit(benchmark::kMicrosecond);

// 10,000 routines on mixed waits: frames, game seconds, real seconds and conditions.
static void FrameWithTenThousandRoutines(benchmark::State& state) {
  World world;
  auto& t = world.createObject("t").addComponent<Ticker>();
  for (int i = 0; i < 10000; ++i) {
    switch (i % 4) {
      case 0: t.startRoutine(t.everyFrame()); break;
      // Staggered periods keep the wakes from bunching: i = 1 waits 0.15 s, and the longest wait
      // is 0.1 + 96 * 0.05 = 4.9 s.
      case 1: t.startRoutine(t.every(0.1 + (i % 97) * 0.05)); break;
      case 2: t.startRoutine(t.everyReal(0.2 + (i % 89) * 0.05)); break;
      default: t.startRoutine(t.whenFlag()); break;
    }
  }
  // Outlasts the longest wait of 4.9 s, so the timed routines are spread out before measuring
  // starts, and start-up allocations fall before the count is read.
  world.advance(5);
  int64_t n = 0;
  const int64_t before = gAllocations.load();
  for (auto _ : state) {
    // True for one frame in ten, when n is 10, 20 and so on; the 2,500 flag routines then wake
    // together.
    t.flag = (++n % 10) == 0;
    world.step(1.f / 60);
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(FrameWithTenThousandRoutines)->Unit(benchmark::kMicrosecond);

