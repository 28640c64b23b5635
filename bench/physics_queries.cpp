// Physics query and character-move costs on the shared level workload: a 130 x 60 m level of
// 1,986 wall and header boxes on a floor, the player's capsule walking its loop, six enemy
// capsules, and the per-frame rays and sphere overlaps from the player's eye.
#include "engine/physics/capsule_mover.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace eng;

namespace {

constexpr int kLevelLayer = 1, kPlayerLayer = 2, kEnemyLayer = 3;
constexpr float kDt = 1.f / 60.f;

// The room a cell belongs to; every corridor cell shares one id.
int cellId(int i, int j) {
  if (i % 5 == 0 || j % 5 == 2) return -1;
  return ((i / 5 * 2 + (i % 5 - 1) / 2) * 6 + j / 5) * 2 + (j % 5 >= 3 ? 1 : 0);
}

int addLevel(PhysicsWorld& world) {
  constexpr int kColumns = 65, kRows = 30;
  ColliderSettings s;
  s.layer = kLevelLayer;
  s.isStatic = true;
  int boxes = 0;
  auto add = [&](const Vec3& size, const Vec3& centre) {
    s.position = centre;
    world.add(ColliderShape::box(size), s);
    ++boxes;
  };
  auto differ = [](int i0, int j0, int i1, int j1) {
    const bool in0 = i0 >= 0 && i0 < kColumns && j0 >= 0 && j0 < kRows;
    const bool in1 = i1 >= 0 && i1 < kColumns && j1 >= 0 && j1 < kRows;
    if (in0 != in1) return true;  // the perimeter
    return in0 && cellId(i0, j0) != cellId(i1, j1);
  };
  // Edges along x, on z-line j under column i: a wall, or a door's header above the opening.
  for (int j = 0; j <= kRows; ++j)
    for (int i = 0; i < kColumns; ++i) {
      if (!differ(i, j - 1, i, j)) continue;
      const bool door = (i % 5 == 1 || i % 5 == 3) && (j % 5 == 2 || j % 5 == 3);
      if (door)
        add({2.2f, 0.8f, 0.2f}, {2 * i + 1.f, 2.6f, 2.f * j});
      else
        add({2.2f, 3, 0.2f}, {2 * i + 1.f, 1.5f, 2.f * j});
    }
  // Edges along z, on x-line i beside row j.
  for (int i = 0; i <= kColumns; ++i)
    for (int j = 0; j < kRows; ++j)
      if (differ(i - 1, j, i, j)) add({0.2f, 3, 2.2f}, {2.f * i, 1.5f, 2 * j + 1.f});
  add({130, 0.2f, 60}, {65, -0.1f, 30});
  return boxes;
}

const Vec2 kLoop[] = {{11, 5},  {41, 5},    {41, 25}, {71, 25}, {71, 45}, {67, 45},
                      {67, 42.5f}, {67, 45}, {31, 45}, {31, 55}, {11, 55}};
const Vec2 kEnemies[] = {{121, 5}, {121, 55}, {61, 35}, {1, 45}, {91, 15}, {128, 32}};

CapsuleSettings capsule() {
  CapsuleSettings c;
  c.radius = 0.4f;
  c.height = 1.8f;
  return c;
}

// The level with its capsules, and the player walking the loop under gravity.
struct Level {
  PhysicsWorld world;
  int boxes = addLevel(world);
  std::unique_ptr<CapsuleMover> player;
  std::vector<std::unique_ptr<CapsuleMover>> enemies;
  std::size_t waypoint = 1;
  float verticalSpeed = 0;
  int loops = 0;

  Level() {
    for (int a : {kPlayerLayer, kEnemyLayer})
      for (int b = 0; b < kLayerCount; ++b) world.layers().set(a, b, b == kLevelLayer);
    player = std::make_unique<CapsuleMover>(world, capsule(), Vec3(kLoop[0].x, 0.92f, kLoop[0].y), kPlayerLayer);
    for (const Vec2& e : kEnemies)
      enemies.push_back(std::make_unique<CapsuleMover>(world, capsule(), Vec3(e.x, 0.92f, e.y), kEnemyLayer));
  }

  Vec3 walk() {
    const Vec3 p = player->position();
    Vec2 to = kLoop[waypoint] - Vec2(p.x, p.z);
    if (glm::length(to) < 0.8f) {
      waypoint = (waypoint + 1) % std::size(kLoop);
      if (waypoint == 1) ++loops;
      to = kLoop[waypoint] - Vec2(p.x, p.z);
    }
    const Vec2 step = glm::normalize(to) * 5.f * kDt;
    player->move({step.x, verticalSpeed * kDt, step.y});
    verticalSpeed = player->isGrounded() && verticalSpeed < 0 ? -0.5f : verticalSpeed - 9.8f * kDt;
    return {step.x, 0, step.y};
  }
};

Level& level() {
  static Level l;
  return l;
}

constexpr LayerMask kQueryMask = layerBit(kLevelLayer) | layerBit(kEnemyLayer);

// One ray of the workload's fan of eight per frame; the player walks a frame every eight.
void BM_Raycast(benchmark::State& state) {
  Level& l = level();
  long rays = 0, hits = 0;
  int frame = 0;
  for (auto _ : state) {
    const int k = int(rays % 8);
    if (k == 0) {
      state.PauseTiming();
      l.walk();
      ++frame;
      state.ResumeTiming();
    }
    const float angle = k * 0.7853982f + 0.05f * frame;
    const Vec3 eye = l.player->position() + Vec3(0, 0.7f, 0);
    auto hit = l.world.raycast(eye, {std::cos(angle), 0, std::sin(angle)}, 3.f + k, kQueryMask,
                               TriggerHits::Collide, l.player->collider());
    benchmark::DoNotOptimize(hit);
    hits += hit.has_value();
    ++rays;
  }
  state.SetItemsProcessed(rays);
  state.counters["hit_share"] = double(hits) / double(std::max(rays, 1L));
  state.counters["boxes"] = l.boxes;
}
BENCHMARK(BM_Raycast);

// A ray across the whole level: the far end of what a query costs.
void BM_RaycastAcrossTheLevel(benchmark::State& state) {
  Level& l = level();
  long rays = 0;
  for (auto _ : state) {
    const float z = 1 + float(rays % 58);
    auto hits = l.world.raycastAll({0.5f, 1.2f, z}, {1, 0, 0.02f}, 130, kQueryMask);
    benchmark::DoNotOptimize(hits);
    ++rays;
  }
  state.SetItemsProcessed(rays);
}
BENCHMARK(BM_RaycastAcrossTheLevel);

void BM_OverlapSphere(benchmark::State& state) {
  Level& l = level();
  const float radius = float(state.range(0)) / 10.f;
  long found = 0, queries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const Vec3 move = l.walk();
    state.ResumeTiming();
    const Vec3 centre = l.player->position() + (radius < 1 ? Vec3(0, 0.7f, 0) + 0.6f * move / (5.f * kDt) : Vec3(0));
    auto ids = l.world.overlapSphere(centre, radius, kQueryMask);
    found += long(ids.size());
    ++queries;
  }
  state.SetItemsProcessed(queries);
  state.counters["results"] = double(found) / double(std::max(queries, 1L));
}
BENCHMARK(BM_OverlapSphere)->Arg(2)->Arg(30);

// One character move of the player walking its loop: steps, slides along corners, gravity.
void BM_CharacterMove(benchmark::State& state) {
  Level& l = level();
  long moves = 0;
  for (auto _ : state) {
    l.walk();
    ++moves;
  }
  state.SetItemsProcessed(moves);
  state.counters["loops"] = l.loops;
  state.counters["height"] = l.player->position().y;
}
BENCHMARK(BM_CharacterMove);

void BM_TriggerPass(benchmark::State& state) {
  Level& l = level();
  // Zones on the loop's corners, the way a level arms its scares; they stand still, so the
  // walls they overlap are never their business.
  std::vector<ColliderId> zones;
  ColliderSettings s;
  s.trigger = true;
  s.isStatic = true;
  s.layer = kLevelLayer;
  for (const Vec2& p : kLoop) {
    s.position = {p.x, 1.5f, p.y};
    zones.push_back(l.world.add(ColliderShape::box({3, 3, 3}), s));
  }
  long events = 0;
  l.world.setTriggerListener([&](const TriggerEvent&) { ++events; });
  for (auto _ : state) {
    state.PauseTiming();
    l.walk();
    state.ResumeTiming();
    l.world.updateTriggers();
  }
  state.counters["events"] = double(events);
  l.world.setTriggerListener(nullptr);
  for (ColliderId z : zones) l.world.remove(z);
}
BENCHMARK(BM_TriggerPass);

}  // namespace

