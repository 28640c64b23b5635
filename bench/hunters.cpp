// The hunters' share of a frame in the real first level: Dr. Morvane, the hammer patient and four
// more hammer patients think, find their paths, walk and move their limbs every frame while the
// player walks a loop of the corridors. The same level and loop run twice, with the hunters and
// without them: their share is the difference between the two whole frames, which takes in
// their steering, their bodies' moves and their animation as well as their think hooks. The
// think hooks alone are bracketed by two stopwatch components, one woken just before and one
// just after them. Heap allocations are counted over the whole frame with the hunters. Targets:
// under 0.1 ms a frame together, p99 under 0.2 ms, and no allocation per frame once running.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "enemies/CameraShake.h"
#include "enemies/HumanFigure.h"
#include "enemies/IA_Celder.h"
#include "enemies/IA_DRMorvane.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip_file.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/scene/scenes.h"
#include "world/Inventory.h"
#include "counted_allocations.h"

using namespace eng;
using Clock = std::chrono::steady_clock;


namespace {

struct Bracket {
  Clock::time_point start;
  std::vector<double> ms;
};

struct BracketOpen : Component {
  Bracket* b = nullptr;
  void onFrame() override {
    b->start = Clock::now();
  }
};
struct BracketClose : Component {
  Bracket* b = nullptr;
  bool measuring = false;
  void onFrame() override {
    const auto end = Clock::now();
    if (!measuring) return;
    b->ms.push_back(std::chrono::duration<double, std::milli>(end - b->start).count());
  }
};

// One more hammer patient, as the level's own is made.
SceneObject& hammerPatient(World& world, const Vec3& at, SceneObject& camera) {
  SceneObject& o = world.createObject("Celder");
  o.setActive(false);
  o.transform().setPosition(at);
  auto& agent = o.addComponent<NavMeshAgent>();
  agent.radius = 0.3f;
  auto& figure = o.addComponent<HumanFigure>();
  figure.prop = "hammer";
  figure.bulk = 1.25f;
  HumanFigure::addClips(o.addComponent<Animation>());
  o.addComponent<CapsuleCollider>().center = {0, 0.98f, 0};
  auto& c = o.addComponent<IA_Celder>();
  c.cameraShake = camera.getComponent<CameraShake>();
  c.inventory = world.find("Inventory")->getComponent<Inventory>();
  c.idleAnimation = clips::find("figure_idle");
  c.walkAnimation = clips::find("figure_walk");
  c.attackAnimation = clips::find("figure_attack");
  c.sleepAnimation = clips::find("figure_sleep");
  return o;
}

double rank(std::vector<double> v, int percent) {
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(percent / 100.0 * v.size())) - 1);
  return v[i];
}

struct Figures {
  double mean = 0, p50 = 0, p99 = 0;
};
Figures figures(const std::vector<double>& ms) {
  Figures f;
  for (double m : ms) f.mean += m;
  f.mean /= static_cast<double>(ms.size());
  f.p50 = rank(ms, 50);
  f.p99 = rank(ms, 99);
  return f;
}

// The player's loop: the ward corridor from end to end, and back through the hall.
const std::vector<Vec3> kLoop = {{2.5f, 0, 10.5f}, {56.5f, 0, 10.5f}, {39.5f, 0, 12.5f}, {22.5f, 0, 12.5f}, {2.5f, 0, 10.5f}};

struct Run {
  std::vector<double> frameMs;
  std::vector<int64_t> frameAllocations;
  Bracket bracket;
  int reachablePaths = 0;
};

// `extra` more hammer patients at walkable places spread over the level, for the scaling run.
Run run(bool withHunters, int warmUp, int measured, int extra = 0) {
  Run r;
  r.bracket.ms.reserve(size_t(measured));  // the stopwatch's list must not allocate in the frames it counts
  World world;
  world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  world.service<Scenes>().load("Level_1");
  world.step(1.0 / 60);
  SceneObject* player = world.findWithTag("Player");
  SceneObject* camera = world.find("Player")->transform().find("PlayerCamera") ? &world.find("Player")->transform().find("PlayerCamera")->object() : nullptr;
  // Blows land but do not kill: the hunt goes on for the whole measure.
  world.find("Inventory")->getComponent<Inventory>()->dead = true;

  auto& open = world.createObject("BracketOpen").addComponent<BracketOpen>();
  open.b = &r.bracket;
  if (withHunters) {
    SceneObject* doctor = world.findIncludingInactive("DrMorvane");
    SceneObject* celder = world.findIncludingInactive("Celder");
    doctor->transform().setPosition({5.5f, 0, 11.5f});
    // He may stand next to the player, but never times him: this measures the hunt, not the kill.
    doctor->getComponent<IA_DRMorvane>()->distanciaMuerte = 0;
    doctor->setActive(true);
    celder->setActive(true);
    for (const Vec3& at : {Vec3(33.5f, 0, 17.5f), Vec3(50.5f, 0, 10.5f), Vec3(8.5f, 0, 4.5f), Vec3(25.5f, 0, 4.5f)})
      hammerPatient(world, at, *camera).setActive(true);
    const Navigation& navigation = world.service<Navigation>();
    for (int i = 0, placed = 0; placed < extra && i < extra * 20; ++i) {
      // A fixed scatter over the ward's floor plan, kept where the mesh is.
      const float u = std::fmod(0.6180339887f * float(i), 1.f), v = std::fmod(0.7548776662f * float(i), 1.f);
      if (auto at = navigation.samplePosition({1 + 58 * u, 0, 2 + 18 * v}, 1.f)) {
        hammerPatient(world, *at, *camera).setActive(true);
        ++placed;
      }
    }
  }
  auto& close = world.createObject("BracketClose").addComponent<BracketClose>();
  close.b = &r.bracket;

  size_t next = 1;
  Vec3 at = kLoop[0];
  const float step = 3.5f / 60;
  for (int f = 0; f < warmUp + measured; ++f) {
    Vec3 to = kLoop[next] - at;
    if (glm::length(to) < step) {
      next = (next + 1) % kLoop.size();
      to = kLoop[next] - at;
    }
    at += glm::normalize(to) * step;
    player->transform().setPosition(at);
    close.measuring = f >= warmUp;
    const int64_t allocationsBefore = gAllocations.load();
    const auto t0 = Clock::now();
    world.step(1.0 / 60);
    const auto t1 = Clock::now();
    const int64_t allocated = gAllocations.load() - allocationsBefore;
    if (f >= warmUp) {
      r.frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      r.frameAllocations.push_back(allocated);
    }
  }
  for (IA_Celder* c : world.findComponents<IA_Celder>()) r.reachablePaths += c->secondsWithoutPath() == 0;
  return r;
}

}  // namespace

// The frame against the number of hunters, from one to a thousand: what each one adds must not
// grow with how many there are.
int scaling() {
  constexpr int kWarmUp = 60, kMeasured = 300;
  const Figures none = figures(run(false, kWarmUp, kMeasured).frameMs);
  std::printf("%9s %12s %12s %22s\n", "hunters", "frame p50", "their share", "share per hunter (us)");
  for (int extra : {0, 10, 30, 100, 300, 1000}) {
    const Run r = run(true, kWarmUp, kMeasured, extra);
    const Figures f = figures(r.frameMs);
    const int hunters = 6 + extra;
    std::printf("%9d %9.4f ms %9.4f ms %22.3f\n", hunters, f.p50, f.p50 - none.p50, (f.p50 - none.p50) * 1000 / hunters);
    std::fflush(stdout);
  }
  return 0;
}

int main(int argc, char** argv) {
  log::setEnabled(false);
  if (argc > 1 && std::string(argv[1]) == "--scaling") return scaling();
  constexpr int kWarmUp = 120, kMeasured = 3000;
  const Run quiet = run(false, kWarmUp, kMeasured);
  const Run hunt = run(true, kWarmUp, kMeasured);
  const Figures think = figures(hunt.bracket.ms);
  const Figures all = figures(hunt.frameMs), none = figures(quiet.frameMs);
  int64_t allocations = 0, framesAllocating = 0, lateAllocations = 0;
  for (size_t i = 0; i < hunt.frameAllocations.size(); ++i) {
    const int64_t a = hunt.frameAllocations[i];
    allocations += a;
    framesAllocating += a > 0;
    if (i >= hunt.frameAllocations.size() / 2) lateAllocations += a;
  }
  std::printf("frames measured: %d after %d warm-up frames, six hunters in Level_1\n", kMeasured, kWarmUp);
  std::printf("hunters' share of the frame (with them minus without): mean %.4f ms, p50 %.4f ms, p99 %.4f ms "
              "(targets 0.1 and 0.2)\n",
              all.mean - none.mean, all.p50 - none.p50, all.p99 - none.p99);
  std::printf("of which their think hooks: mean %.4f ms, p50 %.4f ms, p99 %.4f ms\n", think.mean, think.p50, think.p99);
  std::printf("heap allocations in the frames with the hunters: %lld over %d frames, in %lld frames; %lld in the last %d "
              "(target 0)\n",
              static_cast<long long>(allocations), kMeasured, static_cast<long long>(framesAllocating),
              static_cast<long long>(lateAllocations), kMeasured / 2);
  std::printf("whole frame with the hunters: mean %.4f ms, p50 %.4f ms, p99 %.4f ms; without them: mean %.4f ms, "
              "p50 %.4f ms, p99 %.4f ms\n",
              all.mean, all.p50, all.p99, none.mean, none.p50, none.p99);
  std::printf("hammer patients with a way to the player at the end: %d of 5\n", hunt.reachablePaths);
  return 0;
}
