// The lamps' per-frame cost: twelve flickering lamps whose bulbs glow with their lights, one
// shorting lamp spitting sparks (kept sparking, the dearest case) and the flashlight's noise
// texture, against a world with nothing in it. And the noise texture's build at 64 cubed.
#include <benchmark/benchmark.h>

#include <memory>

#include "effects/EmissionSyncSafeRestore.h"
#include "effects/FlickeringLight.h"
#include "effects/MaterialShortCircuit.h"
#include "effects/SimpleNoise3DGenerator.h"
#include "effects/SimpleSparkRainGenerator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"

using namespace eng;

namespace {

void addLamps(World& world) {
  // One bulb material is shared by all twelve lamps and the shorting one, while each lamp gets a
  // mesh of its own.
  auto bulb = std::make_shared<Material>("bulb");
  bulb->emissionColor = Color(2.6f, 1.9f, 1, 1);
  auto shade = std::make_shared<Material>("shade");
  // Everything is built inside one batch, so the links between components, such as the glow's
  // light and renderer, are filled in before it closes.
  world.beginBatch();
  for (int i = 0; i < 12; ++i) {
    SceneObject& lamp = world.createObject("Lamp");
    lamp.transform().setPosition({i * 4.f, 3.2f, 0});
    auto& renderer = lamp.addComponent<MeshRenderer>();
    renderer.mesh = std::make_shared<Mesh>(Mesh::sphere());
    renderer.materials = {shade, bulb};
    auto& light = world.createObject("Bulb", &lamp.transform()).addComponent<Light>();
    light.intensity = 1.7f;
    light.object().addComponent<FlickeringLight>();
    auto& glow = lamp.addComponent<EmissionSyncSafeRestore>();
    glow.targetLight = &light;
    glow.targetRenderer = &renderer;
    // Points at the bulb, second in the materials list above; reordering that list would make the
    // shade glow instead.
    glow.materialIndex = 1;
    // Equal to the intensity the light is given above; change the two together.
    glow.referenceLightIntensity = 1.7f;
  }
  SceneObject& shorting = world.createObject("ShortingLamp");
  auto& r = shorting.addComponent<MeshRenderer>();
  r.mesh = std::make_shared<Mesh>(Mesh::sphere());
  r.materials = {bulb};
  shorting.addComponent<MaterialShortCircuit>().useEmission = true;
  shorting.addComponent<SimpleSparkRainGenerator>().sparkProbability = 1;
  world.createObject("Dust").addComponent<SimpleNoise3DGenerator>();
  world.endBatch();
}

void EmptyWorldFrame(benchmark::State& state) {
  World world;
  // The first step is taken untimed, so the world's start-up does not count as a frame.
  world.step(1.f / 60);
  for (auto _ : state) world.step(1.f / 60);
}

void FailingLampsFrame(benchmark::State& state) {
  // Declared before the world, so it is destroyed after it and still captures what is logged
  // during teardown.
  LogCapture quiet;
  World world;
  addLamps(world);
  world.advance(3, 60);  // past the sparks' set-up, bursts under way
  for (auto _ : state) world.step(1.f / 60);
}

void NoiseTextureBuild(benchmark::State& state) {
  LogCapture quiet;
  World world;
  auto& noise = world.createObject("Dust").addComponent<SimpleNoise3DGenerator>();
  noise.resolucion = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Called directly, with no world step in the loop, so the time is that of the build alone.
    noise.GenerarTextura3D();
    benchmark::DoNotOptimize(noise.textura3D->data());
  }
}

}  // namespace

BENCHMARK(EmptyWorldFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(FailingLampsFrame)->Unit(benchmark::kMicrosecond);
// Doubling the resolution means eight times the cells: 64 cubed is 262,144 and 128 cubed is
// 2,097,152.
BENCHMARK(NoiseTextureBuild)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
