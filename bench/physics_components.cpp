// The component layer's share of a query: every ray or overlap first brings the scene's
// colliders in step with their objects. A scene of the test level and 200 props in the office
// next door; the player walks the ward.
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/level_geometry.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_service.h"

#include <benchmark/benchmark.h>

using namespace eng;

namespace {

struct Scene {
  World world;
  CharacterController* player = nullptr;
  Scene() {
    world.createObject("Level").addComponent<LevelGeometry>().map = "test_level";
    for (int i = 0; i < 200; ++i) {
      SceneObject& prop = world.createObject("Prop");
      prop.addComponent<BoxCollider>().size = Vec3(0.3f);
      prop.transform().setPosition({8.5f + (i % 20) * 0.5f, 0.15f + (i / 20) * 0.3f, 3});
    }
    SceneObject& p = world.createObject("Player");
    p.transform().setPosition({1.5f, 1, 1.5f});
    player = &p.addComponent<CharacterController>();
    world.advance(0.1);
  }
};

void BM_ComponentRaycast(benchmark::State& state) {
  Scene scene;
  long hits = 0, rays = 0;
  for (auto _ : state) {
    const float a = 0.37f * float(rays++);
    auto hit = Physics::raycast(scene.world, {1.5f, 1.6f, 1.5f}, {std::cos(a), -0.1f, std::sin(a)}, 3);
    hits += hit.has_value();
  }
  state.SetItemsProcessed(rays);
  state.counters["hit_share"] = double(hits) / double(rays);
}
BENCHMARK(BM_ComponentRaycast);

void BM_ControllerMove(benchmark::State& state) {
  Scene scene;
  float x = 0.04f;
  long moves = 0;
  for (auto _ : state) {
    if (++moves % 60 == 0) x = -x;  // back and forth across the ward
    scene.player->Move({x, -0.01f, 0.02f * (moves % 120 < 60 ? 1 : -1)});
  }
  state.SetItemsProcessed(moves);
}
BENCHMARK(BM_ControllerMove);

void BM_Sync(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.world.service<PhysicsService>().sync();
}
BENCHMARK(BM_Sync);

}  // namespace

