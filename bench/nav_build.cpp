// Building the benchmark level's navigation mesh from its colliders' boxes, on one thread and
// on four, with either way of cutting the ground into regions.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/level_workload.h"
#include "engine/nav/nav_mesh.h"

static void BuildLevelNavMesh(benchmark::State& state) {
  const eng::NavGeometry geometry = level_workload::navGeometry(level_workload::makeLevel());
  const int threads = static_cast<int>(state.range(0));
  eng::NavMeshSettings settings;
  settings.partition = static_cast<eng::NavMeshSettings::Partition>(state.range(1));
  int polygons = 0;
  for (auto _ : state) {
    std::string error;
    auto mesh = eng::NavMesh::build(geometry, settings, error, threads);
    if (!mesh) {
      state.SkipWithError(error.c_str());
      return;
    }
    polygons = mesh->polygonCount();
  }
  state.counters["triangles"] = static_cast<double>(geometry.triangleCount());
  state.counters["polygons"] = polygons;
}
// Second argument: 0 watershed, 1 monotone.
BENCHMARK(BuildLevelNavMesh)
    ->ArgNames({"threads", "partition"})
    ->ArgsProduct({{1, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

