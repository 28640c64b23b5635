// Building the benchmark level's navigation mesh from its colliders' boxes, on one thread and
// on four.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/level_workload.h"
#include "engine/nav/nav_mesh.h"

static void BuildLevelNavMesh(benchmark::State& state) {
  const eng::NavGeometry geometry = level_workload::navGeometry(level_workload::makeLevel());
  const int threads = static_cast<int>(state.range(0));
  int polygons = 0;
  for (auto _ : state) {
    std::string error;
    auto mesh = eng::NavMesh::build(geometry, eng::NavMeshSettings{}, error, threads);
    if (!mesh) {
      state.SkipWithError(error.c_str());
      return;
    }
    polygons = mesh->polygonCount();
  }
  state.counters["triangles"] = static_cast<double>(geometry.triangleCount());
  state.counters["polygons"] = polygons;
}
BENCHMARK(BuildLevelNavMesh)->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_MAIN();
