/*
 * Keeps a component's colliders in the physics world matching its scene object. The enable,
 * disable and destroy callbacks only tell the PhysicsService, which drives attach, sync and
 * detach. attach records the pose, layer and flags it builds with, and sync compares against that
 * record to push just the differences. ids_ and built_ run in parallel, one id per shape.
 */
#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_service.h"
#include "engine/scene/registry.h"

namespace eng {

void Collider::onEnable() { world().service<PhysicsService>().add(*this); }

void Collider::onDisable() {
  // Unlike onEnable, this accepts a world that has no physics service, where there is nothing left
  // to tell.
  if (auto* s = world().findService<PhysicsService>()) s->disable(*this);
}

void Collider::onDestroy() {
  if (auto* s = world().findService<PhysicsService>()) s->remove(*this);
}

Bounds Collider::bounds() const {
  auto* service = world().findService<PhysicsService>();
  if (!service || ids_.empty()) return {transform().position(), transform().position()};
  // Brings this one collider up to date first, so the box reflects a transform changed since the
  // last sync.
  service->syncOne(const_cast<Collider&>(*this));
  Bounds all = service->physics().bounds(ids_.front());
  for (ColliderId id : ids_) {
    const Bounds b = service->physics().bounds(id);
    all.min = glm::min(all.min, b.min);
    all.max = glm::max(all.max, b.max);
  }
  return all;
}

ColliderSettings Collider::settings() const {
  ColliderSettings s;
  s.layer = object().layer();
  s.trigger = isTrigger;
  s.isStatic = !movingBody;
  // Stored as a Collider*, the exact type that queries cast the void* back to.
  s.user = const_cast<Collider*>(this);
  s.position = transform().position();
  s.rotation = transform().rotation();
  s.scale = transform().lossyScale();
  return s;
}

void Collider::build(PhysicsWorld& world) {
  built_ = shapes();
  // Shape i always belongs to id i. One box resized to another keeps its id, while going from 12
  // shapes to 15 removes all 12 ids and adds 15 new ones, so ids held elsewhere do not survive a
  // change of count.
  if (ids_.size() == built_.size()) {
    // Same count: reshape in place, so that a resized trigger keeps its pairs.
    for (std::size_t i = 0; i < ids_.size(); ++i) world.setShape(ids_[i], built_[i]);
    return;
  }
  for (ColliderId id : ids_) world.remove(id);
  ids_.clear();
  const ColliderSettings s = settings();
  for (const ColliderShape& shape : built_) ids_.push_back(world.add(shape, s));
}

void Collider::attach(PhysicsWorld& world) {
  // Recorded along with the build, so the next sync finds no difference unless something has
  // changed since.
  pose_ = transform().localToWorld();
  layer_ = object().layer();
  trigger_ = isTrigger;
  movingBody_ = movingBody;
  build(world);
}

void Collider::detach(PhysicsWorld& world) {
  for (ColliderId id : ids_) world.remove(id);
  ids_.clear();
  built_.clear();
}

void Collider::setPhysicsEnabled(PhysicsWorld& world, bool enabled) {
  for (ColliderId id : ids_) world.setEnabled(id, enabled);
}

void Collider::sync(PhysicsWorld& world) {
  // Shapes go first, so the pose, layer and flag updates below reach the ids that a rebuild may
  // just have replaced.
  if (shapesOutdated()) build(world);
  const Mat4& pose = transform().localToWorld();
  if (pose != pose_) {
    pose_ = pose;
    const Vec3 p = transform().position(), scale = transform().lossyScale();
    const Quat q = transform().rotation();
    for (ColliderId id : ids_) world.setPose(id, p, q, scale);
  }
  if (movingBody != movingBody_) {
    movingBody_ = movingBody;
    // The flag is inverted on its way to physics: a moving body is a non-static collider.
    for (ColliderId id : ids_) world.setStatic(id, !movingBody_);
  }
  if (object().layer() != layer_) {
    layer_ = object().layer();
    for (ColliderId id : ids_) world.setLayer(id, layer_);
  }
  if (isTrigger != trigger_) {
    trigger_ = isTrigger;
    for (ColliderId id : ids_) world.setTrigger(id, trigger_);
  }
}

namespace {
template <class T>
void colliderFields(TypeBuilder<T>& t) {
  // These members are inherited, so &T::isTrigger is a pointer to a member of Collider rather than
  // of T; the value type is therefore spelled out.
  t.template field<bool>("isTrigger", &T::isTrigger);
  t.template field<Vec3>("center", &T::center);
  t.template field<bool>("movingBody", &T::movingBody);
}

// A trigger nothing can enter is a moment of the level that never comes.
std::string triggerOfNoSize(const Collider& c, Vec3 extent) {
  // One flat axis is enough: size (2, 0, 2) is reported, and so is any size under a scale with a
  // zero axis. A negative scale passes.
  const Vec3 s = glm::abs(extent * c.transform().lossyScale());
  return c.isTrigger && (s.x == 0 || s.y == 0 || s.z == 0) ? "a trigger of no size: nothing can ever enter it" : "";
}
}  // namespace

ENG_COMPONENT(BoxCollider) {
  colliderFields(t);
  t.field("size", &BoxCollider::size);
  t.rule([](const BoxCollider& b) { return triggerOfNoSize(b, b.size); });
}

ENG_COMPONENT(SphereCollider) {
  colliderFields(t);
  t.field("radius", &SphereCollider::radius);
  t.rule([](const SphereCollider& b) { return triggerOfNoSize(b, Vec3(b.radius)); });
}

ENG_COMPONENT(CapsuleCollider) {
  colliderFields(t);
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
}

ENG_COMPONENT(MeshCollider) {
  colliderFields(t);
  t.field("mesh", &MeshCollider::mesh);
}

}  // namespace eng
