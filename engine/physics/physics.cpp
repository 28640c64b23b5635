/*
 * Answers the game's spatial queries in terms of Collider components instead of physics ids. Each
 * query first syncs the physics service, so it sees objects where they are now, then runs on the
 * PhysicsWorld and converts the stored user pointers back to colliders. Results without a user
 * pointer are left out, as there is no component to report.
 */
#include "engine/physics/physics.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_service.h"

#include <algorithm>

namespace eng {

namespace {
// Read at every call, so changing queriesHitTriggers affects the next query. Overloads that take a
// TriggerHits bypass it.
TriggerHits defaultTriggers() {
  return Physics::queriesHitTriggers ? TriggerHits::Collide : TriggerHits::Ignore;
}

PhysicsWorld& synced(World& world) {
  PhysicsService& service = world.service<PhysicsService>();
  service.sync();
  return service.physics();
}

RaycastHit toHit(const CastHit& h) {
  // Valid because colliders register themselves as Collider*; a pointer to another type stored as
  // user would be misread here.
  return {static_cast<Collider*>(h.user), h.point, h.normal, h.distance};
}
}  // namespace

bool Physics::queriesHitTriggers = true;

// Every layer except the one named, by inverting its single bit.
LayerMask Physics::defaultRaycastLayers() { return ~layerBit(layers::index("Ignore Raycast")); }

std::optional<RaycastHit> Physics::raycast(World& world, const Vec3& origin, const Vec3& direction,
                                           float maxDistance, LayerMask mask) {
  return raycast(world, origin, direction, maxDistance, mask, defaultTriggers());
}

std::optional<RaycastHit> Physics::raycast(World& world, const Vec3& origin, const Vec3& direction,
                                           float maxDistance, LayerMask mask, TriggerHits triggers) {
  auto hit = synced(world).raycast(origin, direction, maxDistance, mask, triggers);
  // Only the nearest hit is considered: if it has no component, the answer is empty even when a
  // collider lies behind it.
  if (!hit || !hit->user) return std::nullopt;
  return toHit(*hit);
}

std::vector<RaycastHit> Physics::raycastAll(World& world, const Vec3& origin, const Vec3& direction,
                                            float maxDistance, LayerMask mask) {
  std::vector<RaycastHit> out;
  for (const CastHit& h : synced(world).raycastAll(origin, direction, maxDistance, mask, defaultTriggers())) {
    // Nearest first, so a level's later boxes of the same component are dropped.
    auto* c = static_cast<Collider*>(h.user);
    // With level boxes hit at 2 and 5 and a door at 3, the result is the level at 2, then the door
    // at 3.
    if (c && std::none_of(out.begin(), out.end(), [c](const RaycastHit& o) { return o.collider == c; }))
      out.push_back(toHit(h));
  }
  return out;
}

std::vector<Collider*> Physics::overlapSphere(World& world, const Vec3& center, float radius,
                                              LayerMask mask) {
  return overlapSphere(world, center, radius, mask, defaultTriggers());
}

namespace {
// Replaces whatever out held. The search is linear in the colliders found so far, and they keep
// the order of their first id.
void collidersOf(const PhysicsWorld& physics, const std::vector<ColliderId>& ids, std::vector<Collider*>& out) {
  out.clear();
  for (ColliderId id : ids) {
    auto* c = static_cast<Collider*>(physics.user(id));
    // A level's many boxes belong to one collider component: list it once.
    if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
}
}  // namespace

std::vector<Collider*> Physics::overlapSphere(World& world, const Vec3& center, float radius,
                                              LayerMask mask, TriggerHits triggers) {
  PhysicsWorld& physics = synced(world);
  std::vector<Collider*> out;
  collidersOf(physics, physics.overlapSphere(center, radius, mask, triggers), out);
  return out;
}

void Physics::overlapSphere(World& world, const Vec3& center, float radius, LayerMask mask,
                            std::vector<Collider*>& out) {
  PhysicsWorld& physics = synced(world);
  // Kept per thread, so repeated calls reuse the buffer's capacity; with the caller's out reused
  // as well, this suits frequent queries.
  thread_local std::vector<ColliderId> ids;
  physics.overlapSphere(center, radius, mask, defaultTriggers(), ids);
  collidersOf(physics, ids, out);
}

void Physics::setLayerCollision(World& world, int a, int b, bool collide) {
  world.service<PhysicsService>().layers().set(a, b, collide);
}

std::optional<RaycastHit> Physics::tap(World& world, const Ray& ray, float maxDistance, LayerMask mask) {
  // Goes through the default trigger setting, so while queriesHitTriggers is on, a trigger volume
  // in front takes the tap. A returned hit always has a collider, which makes the dereference
  // below valid.
  auto hit = raycast(world, ray.origin, ray.direction, maxDistance, mask);
  if (hit) hit->collider->object().sendTapped();
  return hit;
}

}  // namespace eng
