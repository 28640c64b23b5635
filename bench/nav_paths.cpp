// Path queries across the benchmark level: every enemy start to every waypoint of the player's
// loop, as the enemies ask each frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/level_workload.h"
#include "engine/nav/nav_mesh.h"

using eng::Vec3;

// The mesh is built once before the timed loop, so the measured time covers only the path queries.
static void FindPathAcrossLevel(benchmark::State& state) {
  std::string error;
  auto mesh = eng::NavMesh::build(level_workload::navGeometry(level_workload::makeLevel()), {}, error, 4);
  if (!mesh) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Six starts by ten goals make 60 queries per iteration, so the reported milliseconds are for 60
  // paths, not one.
  const std::vector<Vec3> from = {{121, 0, 5}, {121, 0, 55}, {61, 0, 35}, {1, 0, 45}, {91, 0, 15}, {128, 0, 32}};
  const std::vector<Vec3> to = {{11, 0, 5},  {41, 0, 5},  {41, 0, 25}, {71, 0, 25}, {71, 0, 45}, {67, 0, 45},
                                {67, 0, 42.5f}, {31, 0, 45}, {31, 0, 55}, {11, 0, 55}};
  eng::NavPath path;
  int64_t queries = 0, complete = 0, corners = 0;
  for (auto _ : state) {
    for (const Vec3& f : from)
      for (const Vec3& t : to) {
        // The comparison adds 1 or 0. Corners are summed whatever the status, so incomplete paths
        // count in that average too.
        complete += mesh->findPath(f, t, path) == eng::NavPathStatus::Complete;
        corners += static_cast<int64_t>(path.corners.size());
        ++queries;
      }
  }
  // An inverted rate is elapsed seconds divided by queries: 600 queries in 0.03 s give 0.00005, or
  // 50 microseconds.
  state.counters["us_per_path"] = benchmark::Counter(static_cast<double>(queries), benchmark::Counter::kIsRate | benchmark::Counter::kInvert) ;
  // A share from 0 to 1.
  state.counters["complete"] = static_cast<double>(complete) / static_cast<double>(queries);
  state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(queries);
}
BENCHMARK(FindPathAcrossLevel)->Unit(benchmark::kMillisecond);

