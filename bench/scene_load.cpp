// Loading a scene of 2,000 objects from its JSON text, parse and build.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"

using namespace eng;

namespace {
struct Lamp : Component {
  float intensity = 1;
  Color colour;
  Ref<SceneObject> next;
};
ENG_COMPONENT(Lamp) {
  t.field("intensity", &Lamp::intensity);
  t.field("colour", &Lamp::colour);
  t.field("next", &Lamp::next);
}
ENG_REGISTER_HERE(Lamp);

std::string sceneText(int count) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < count; ++i) {
    if (i) s += ",";
    // Lamp 123 stands at x = 123 % 50 = 23 and z = 123 / 50 = 2, and its next names Lamp124. The
    // last modulo closes the ring, so with 1,000 lamps Lamp999 names Lamp0. Doubled braces are
    // fmt's escape for literal ones.
    s += fmt::format(R"({{"name": "Lamp{}", "tag": "Lamp", "position": [{}, 2.5, {}], "rotation": [0, {}, 0],
      "components": [{{"type": "Lamp", "intensity": 1.5, "colour": [1, 0.9, 0.7], "next": "Lamp{}"}}],
      "children": [{{"name": "Bulb", "position": [0, -0.2, 0]}}]}})",
                     i, i % 50, i / 50, i % 360, (i + 1) % count);
  }
  return s + "]}";
}
}  // namespace

static void LoadSceneOf2000Objects(benchmark::State& state) {
  const std::string text = sceneText(1000);  // 1,000 lamps with one child each
  for (auto _ : state) {
    std::string error;
    auto doc = parseSceneText(text, "bench.json", error);
    // A fresh world for each pass keeps objects from piling up; its construction and destruction
    // are timed too.
    World world;
    auto report = buildScene(world, doc);
    benchmark::DoNotOptimize(report.objects);
    // A partial load would run faster and pass for a good timing.
    if (report.objects != 2000) state.SkipWithError("wrong object count");
  }
}
BENCHMARK(LoadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

// What --check-scene does with a scene of 100,000 objects that refer to each other: every
// step of a load must stay linear in the scene's size.
static void CheckSceneOf100000Objects(benchmark::State& state) {
  const std::string text = sceneText(50000);
  for (auto _ : state) {
    std::string error;
    auto doc = parseSceneText(text, "bench.json", error);
    World world;
    auto report = buildScene(world, doc, false);
    benchmark::DoNotOptimize(report.objects);
    if (report.objects != 100000 || !report.ok()) state.SkipWithError("wrong object count or errors");
  }
}
BENCHMARK(CheckSceneOf100000Objects)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
