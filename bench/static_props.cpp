// How a frame's cost grows with the static props of a level: from 1,000 to 100,000 crates, each
// a scene object with a box collider and a mesh renderer, spread over a floor that grows with
// them (one crate every 4 m²). A body walks a circle among them under a camera, and casts eight
// rays a frame. Printed for each count: the frame's mean and p50 (no GL draw: the headless
// renderer culls as a GPU one would), the frame's cost per thousand crates, and what taking
// every crate away again costs per crate. Linear or better: the per-thousand figure must not grow.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/mesh_renderer.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWarmUp = 30, kMeasured = 300;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
  double mean = 0, p50 = 0, removalUs = 0;
};

Figures run(int props) {
  World world;
  const float side = 2.f * std::ceil(std::sqrt(float(props)));  // metres
  SceneObject& floor = world.createObject("Floor");
  floor.transform().setPosition({side / 2, -0.1f, side / 2});
  floor.addComponent<BoxCollider>().size = {side + 4, 0.2f, side + 4};
  auto crate = std::make_shared<Mesh>(Mesh::box(Vec3(0.6f)));
  auto wood = std::make_shared<Material>();
  std::vector<SceneObject*> crates;
  const int perRow = int(side / 2);
  for (int i = 0; i < props; ++i) {
    SceneObject& o = world.createObject("Crate");
    o.transform().setPosition({2.f * float(i % perRow) + 1, 0.3f, 2.f * float(i / perRow) + 1});
    o.addComponent<BoxCollider>().size = Vec3(0.6f);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = crate;
    r.materials = {wood};
    crates.push_back(&o);
  }
  SceneObject& body = world.createObject("Body");
  body.transform().setPosition({side / 2, 0.92f, side / 2 + 0.5f});
  auto& controller = body.addComponent<CharacterController>();
  controller.radius = 0.3f;
  controller.height = 1.8f;
  SceneObject& eye = world.createObject("Camera");
  eye.addComponent<Camera>().farClip = 60;

  std::vector<double> frames;
  for (int f = 0; f < kWarmUp + kMeasured; ++f) {
    const float a = 0.01f * float(f);
    const Vec3 at = body.transform().position();
    eye.transform().setPosition(at + Vec3(0, 0.7f, 0));
    eye.transform().setRotation(angleAxis(-a * 57.29578f, {0, 1, 0}));
    const auto t0 = Clock::now();
    controller.Move({std::cos(a) * 0.05f, -0.01f, std::sin(a) * 0.05f});
    for (int k = 0; k < 8; ++k) {
      const float b = a + 0.785398f * float(k);
      Physics::raycast(world, at + Vec3(0, 0.5f, 0), {std::cos(b), 0, std::sin(b)}, 6);
    }
    world.step(1.0 / 60);
    if (f >= kWarmUp) frames.push_back(ms(Clock::now() - t0));
  }
  Figures out;
  for (double v : frames) out.mean += v;
  out.mean /= double(frames.size());
  std::sort(frames.begin(), frames.end());
  out.p50 = frames[frames.size() / 2];

  const auto r0 = Clock::now();
  for (SceneObject* o : crates) world.destroy(*o);
  world.step(1.0 / 60);
  out.removalUs = ms(Clock::now() - r0) * 1000.0 / double(props);
  return out;
}

}  // namespace

int main() {
  log::setEnabled(false);
  std::printf("%8s %12s %12s %22s %20s\n", "crates", "mean ms", "p50 ms", "p50 per 1,000 crates", "removal us/crate");
  for (int props : {1000, 3000, 10000, 30000, 100000}) {
    const Figures f = run(props);
    std::printf("%8d %12.4f %12.4f %22.4f %20.3f\n", props, f.mean, f.p50, f.p50 * 1000.0 / props, f.removalUs);
    std::fflush(stdout);
  }
  return 0;
}
