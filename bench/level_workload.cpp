// The level workload: one asylum-sized level simulated headless on the World's clock, built
// the way the game builds a level (scene objects with colliders, character controllers, the
// navigation service, physics queries, routines on components). Prints the figures and the
// honesty checks, one per line, and exits with 1 when a check fails.
//
// The level is one static collider holding every box, as a level map's LevelGeometry is in the
// game; `--box-objects` makes it 1,987 scene objects with a BoxCollider each instead.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/level_workload.h"
#include "engine/core/world.h"
#include "engine/nav/nav_geometry_source.h"
#include "engine/nav/navigation.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_service.h"
#include "game/Registration.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLevelLayer = 1, kPlayerLayer = 2, kEnemyLayer = 3;
constexpr float kDt = 1.f / 60.f;
constexpr float kGravity = 9.8f;
constexpr int kWarmUpFrames = 120, kMeasuredFrames = 3000;
constexpr LayerMask kQueryMask = layerBit(kLevelLayer) | layerBit(kEnemyLayer);
constexpr size_t kMaxOverlapResults = 64;

const Vec2 kLoop[] = {{11, 5},  {41, 5},       {41, 25}, {71, 25}, {71, 45}, {67, 45},
                      {67, 42.5f}, {67, 45}, {31, 45}, {31, 55}, {11, 55}};
const Vec2 kEnemyStarts[] = {{121, 5}, {121, 55}, {61, 35}, {1, 45}, {91, 15}, {128, 32}};

double routineWait(int i) {
  const double f = 0.6180339887 * i;
  return 0.1 + 4.9 * (f - std::floor(f));
}

// What the checks count, only while the measured frames run.
struct Tally {
  bool measuring = false;
  int frame = 0;  // since the first warm-up frame
  long wakes = 0, rays = 0, rayHits = 0, sphereResults = 0;
  int loops = 0, firstLoopFrame = -1;
};
Tally tally;

// Falls under gravity and keeps a little weight on the ground, as the player's movement does.
struct Gravity {
  float speed = 0;
  float step(const CharacterController& c) {
    speed = c.isGrounded() && speed < 0 ? -0.5f : speed - kGravity * kDt;
    return speed * kDt;
  }
};

class LoopWalker : public Component {
 public:
  Vec3 heading{1, 0, 0};

 protected:
  void onFrame() override {
    auto* body = getComponent<CharacterController>();
    const Vec3 p = transform().position();
    Vec2 to = kLoop[waypoint_] - Vec2(p.x, p.z);
    if (glm::length(to) < 0.8f) {
      waypoint_ = (waypoint_ + 1) % std::size(kLoop);
      // Every waypoint reached: the loop is done and the walk starts over.
      if (waypoint_ == 0 && ++tally.loops == 1) tally.firstLoopFrame = tally.frame - kWarmUpFrames;
      to = kLoop[waypoint_] - Vec2(p.x, p.z);
    }
    const Vec2 dir = glm::normalize(to);
    heading = {dir.x, 0, dir.y};
    const float fall = gravity_.step(*body);
    body->Move({dir.x * 5.f * kDt, fall, dir.y * 5.f * kDt});
  }

 private:
  size_t waypoint_ = 1;
  Gravity gravity_;
};

class Chaser : public Component {
 public:
  Transform* player = nullptr;

 protected:
  void onFrame() override {
    auto* body = getComponent<CharacterController>();
    const Vec3 here = transform().position(), there = player->position();
    const Vec3 feet(0, body->height * 0.5f, 0);
    world().service<Navigation>().calculatePath(here - feet, there - feet, path_);
    Vec3 move(0, gravity_.step(*body), 0);
    if (glm::distance(here, there) > 1.f) {
      for (const Vec3& corner : path_.corners) {
        const Vec2 to(corner.x - here.x, corner.z - here.z);
        if (glm::length(to) > 0.1f) {
          const Vec2 step = glm::normalize(to) * 3.5f * kDt;
          move.x = step.x;
          move.z = step.y;
          break;
        }
      }
    }
    body->Move(move);
  }

 private:
  NavPath path_;
  Gravity gravity_;
};

// The per-frame rays and sphere overlaps from the player's eye, after everyone has moved.
class Senses : public Component {
 public:
  LoopWalker* player = nullptr;

 protected:
  void onFrame() override {
    const Vec3 centre = player->transform().position();
    const Vec3 eye = centre + Vec3(0, 0.7f, 0);
    for (int k = 0; k < 8; ++k) {
      const float angle = k * 0.78539816f + 0.05f * tally.frame;
      const bool hit = Physics::raycast(world(), eye, {std::cos(angle), 0, std::sin(angle)}, 3.f + k, kQueryMask).has_value();
      if (tally.measuring) {
        ++tally.rays;
        tally.rayHits += hit;
      }
    }
    // Through the physics service rather than Physics::overlapSphere, which answers with
    // components: the level is one component, and the workload counts its boxes.
    PhysicsService& physics = world().service<PhysicsService>();
    physics.sync();
    const size_t near = physics.physics().overlapSphere(eye + 0.6f * player->heading, 0.2f, kQueryMask).size();
    physics.sync();
    const size_t around = physics.physics().overlapSphere(centre, 3.f, kQueryMask).size();
    if (tally.measuring) tally.sphereResults += long(std::min(near, kMaxOverlapResults) + std::min(around, kMaxOverlapResults));
  }
};

// The level's static geometry in one collider, the way a level map's is.
class WorkloadLevel : public Collider {
 public:
  std::vector<ColliderShape> boxes;

 protected:
  std::vector<ColliderShape> shapes() const override { return boxes; }
  bool shapesOutdated() const override { return false; }
};

// Starts its routines on enable, so they all wait from the start of the game clock.
class Clockwork : public Component {
 protected:
  void onEnable() override {
    for (int i = 0; i < 2000; ++i) startRoutine(tick(routineWait(i)));
  }

 private:
  Routine tick(double seconds) {
    for (;;) {
      co_await Seconds(seconds);
      if (tally.measuring) ++tally.wakes;
    }
  }
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long peakResidentKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

struct Check {
  std::string what;
  bool ok;
};

// The wake-ups the routines' rule gives on the World's clock: a wait of w begun at game time t
// ends in the first frame whose clock reads at least t + w, and begins again there. The clock
// adds frames of 1/60 s in double precision from the start of the game.
long expectedWakesOnTheClock() {
  long total = 0;
  for (int i = 0; i < 2000; ++i) {
    const double w = routineWait(i);
    double clock = 0, due = w;
    for (int frame = 1; frame <= kWarmUpFrames + kMeasuredFrames; ++frame) {
      clock += 1.0 / 60.0;
      if (clock >= due) {
        if (frame > kWarmUpFrames) ++total;
        due = clock + w;
      }
    }
  }
  return total;
}

// The workload's count adds up each wait's own frames from zero instead, where six frames of
// 1/60 s fall a hair short of 0.1 s.
long expectedWakesCountedFromZero() {
  long total = 0;
  for (int i = 0; i < 2000; ++i) {
    const double w = routineWait(i);
    int frames = 1;
    for (double waited = 1.0 / 60.0; waited < w; waited += 1.0 / 60.0) ++frames;
    total += (kWarmUpFrames + kMeasuredFrames) / frames - kWarmUpFrames / frames;
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  registerComponents();
  const bool boxObjects = argc > 1 && std::strcmp(argv[1], "--box-objects") == 0;
  World world;
  const level_workload::Level level = level_workload::makeLevel();
  std::vector<level_workload::Box> boxes = {level.floor};
  boxes.insert(boxes.end(), level.walls.begin(), level.walls.end());
  boxes.insert(boxes.end(), level.headers.begin(), level.headers.end());
  if (boxObjects) {
    for (const auto& b : boxes) {
      SceneObject& o = world.createObject("Wall");
      o.setLayer(kLevelLayer);
      o.transform().setPosition(b.center);
      o.addComponent<BoxCollider>().size = b.size;
    }
  } else {
    SceneObject& o = world.createObject("Level");
    o.setLayer(kLevelLayer);
    o.setActive(false);  // wakes once its shapes are in
    auto& collider = o.addComponent<WorkloadLevel>();
    for (const auto& b : boxes) collider.boxes.push_back(ColliderShape::box(b.size, b.center));
    o.setActive(true);
  }
  for (int a : {kPlayerLayer, kEnemyLayer})
    for (int b = 0; b < kLayerCount; ++b) Physics::setLayerCollision(world, a, b, b == kLevelLayer);

  auto capsule = [&](const char* name, int layer, const Vec2& at) -> SceneObject& {
    SceneObject& o = world.createObject(name);
    o.setLayer(layer);
    o.transform().setPosition({at.x, 0.92f, at.y});
    auto& c = o.addComponent<CharacterController>();
    c.radius = 0.4f;
    c.height = 1.8f;
    return o;
  };
  SceneObject& playerObject = capsule("Player", kPlayerLayer, kLoop[0]);
  LoopWalker& player = playerObject.addComponent<LoopWalker>();
  std::vector<SceneObject*> enemies;
  for (const Vec2& e : kEnemyStarts) {
    SceneObject& o = capsule("Enemy", kEnemyLayer, e);
    o.addComponent<Chaser>().player = &playerObject.transform();
    enemies.push_back(&o);
  }
  world.createObject("Senses").addComponent<Senses>().player = &player;
  world.createObject("Clockwork").addComponent<Clockwork>();

  // The navigation mesh from the level's colliders, timed on its own.
  const auto gatherStart = Clock::now();
  const NavGeometry geometry = collectNavGeometry(world, layerBit(kLevelLayer));
  const auto buildStart = Clock::now();
  std::string error;
  auto mesh = NavMesh::build(geometry, NavMeshSettings{}, error);
  const auto buildEnd = Clock::now();
  if (!mesh) {
    std::printf("navigation mesh failed: %s\n", error.c_str());
    return 1;
  }
  // The same on four threads, and cut into monotone regions, for comparison.
  NavMesh::build(geometry, NavMeshSettings{}, error, 4);
  const auto parallelEnd = Clock::now();
  NavMeshSettings monotone;
  monotone.partition = NavMeshSettings::Partition::Monotone;
  NavMesh::build(geometry, monotone, error);
  const auto monotoneEnd = Clock::now();
  world.service<Navigation>().setMesh(mesh);

  auto enemyDistances = [&] {
    std::vector<float> d;
    for (SceneObject* e : enemies) d.push_back(glm::distance(e->transform().position(), playerObject.transform().position()));
    return d;
  };
  std::vector<Clock::time_point> starts;
  starts.reserve(kWarmUpFrames + kMeasuredFrames + 1);
  std::vector<float> firstDistances, lastDistances;
  for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
    tally.frame = frame;
    tally.measuring = frame >= kWarmUpFrames;
    starts.push_back(Clock::now());
    world.step(1.0 / 60.0);
    if (frame == kWarmUpFrames) firstDistances = enemyDistances();
  }
  starts.push_back(Clock::now());
  lastDistances = enemyDistances();

  std::vector<double> frames;
  for (int i = kWarmUpFrames; i < kWarmUpFrames + kMeasuredFrames; ++i) frames.push_back(ms(starts[i + 1] - starts[i]));
  const double wall = ms(starts.back() - starts[kWarmUpFrames]);
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  auto rank = [&](double p) { return sorted[size_t(std::ceil(p / 100 * double(sorted.size()))) - 1]; };
  const double peakMiB = double(peakResidentKiB()) / 1024.0;

  std::printf("level: %zu boxes as %s\n", boxes.size(), boxObjects ? "one BoxCollider object each" : "one level collider");
  std::printf("frames measured: %d after %d warm-up frames\n", kMeasuredFrames, kWarmUpFrames);
  std::printf("wall time: %.1f ms\n", wall);
  std::printf("frame mean: %.4f ms\n", wall / kMeasuredFrames);
  std::printf("frame p50: %.4f ms (target 0.28)\n", rank(50));
  std::printf("frame p99: %.4f ms (target 0.5)\n", rank(99));
  std::printf("peak resident memory: %.1f MiB (target 40)\n", peakMiB);
  std::printf("nav geometry gathered from the colliders: %zu triangles in %.2f ms\n", geometry.triangleCount(),
              ms(buildStart - gatherStart));
  std::printf("nav build: %.1f ms on one thread (target 100), %.1f ms on four; %d polygons\n", ms(buildEnd - buildStart),
              ms(parallelEnd - buildEnd), mesh->polygonCount());
  std::printf("nav build with monotone regions: %.1f ms on one thread\n", ms(monotoneEnd - parallelEnd));

  std::vector<Check> checks;
  auto within = [](double v, double expected, double share) { return std::abs(v - expected) <= expected * share; };
  const long onTheClock = expectedWakesOnTheClock(), fromZero = expectedWakesCountedFromZero();
  std::printf("routine wake-ups: %ld (the routines' rule on the World's clock gives %ld; counting each wait's frames "
              "from zero, as the workload does, gives %ld, the workload's 78546)\n",
              tally.wakes, onTheClock, fromZero);
  checks.push_back({"routine wake-ups", tally.wakes == onTheClock && fromZero == 78546});
  std::printf("ray hits: %ld of %ld (about 19700)\n", tally.rayHits, tally.rays);
  checks.push_back({"ray hits", tally.rays == 24000 && within(double(tally.rayHits), 19700, 0.05)});
  std::printf("sphere results: %ld (about 34700)\n", tally.sphereResults);
  checks.push_back({"sphere results", within(double(tally.sphereResults), 34700, 0.05)});
  std::printf("player loop completed: %s (at measured frame %d, about 1900)\n", tally.loops > 0 ? "yes" : "no", tally.firstLoopFrame);
  checks.push_back({"player loop", tally.loops > 0 && within(tally.firstLoopFrame, 1900, 0.05)});
  bool closer = true;
  for (size_t i = 0; i < enemies.size(); ++i) {
    std::printf("enemy %zu distance: %.1f m first, %.1f m last\n", i, firstDistances[i], lastDistances[i]);
    closer = closer && firstDistances[i] >= 30 && firstDistances[i] <= 115 && lastDistances[i] <= 25 &&
             lastDistances[i] < firstDistances[i] / 1.5f;
  }
  checks.push_back({"enemies close in", closer});

  bool ok = true;
  for (const Check& c : checks) {
    if (!c.ok) std::printf("CHECK FAILED: %s\n", c.what.c_str());
    ok = ok && c.ok;
  }
  std::printf("checks: %s\n", ok ? "all passed" : "failed");
  return ok ? 0 : 1;
}
