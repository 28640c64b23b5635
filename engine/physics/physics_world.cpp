#include "engine/physics/physics_world.h"

#include "engine/core/log.h"
#include "engine/physics/bullet_shape.h"

#include <algorithm>
#include <cmath>

namespace eng {

using bullet::fromBt;
using bullet::toBt;

namespace {
// Longer rays lose precision in Bullet's float maths and find nothing more in a level.
constexpr float kMaxRayDistance = 1e5f;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

struct PhysicsWorld::Record {
  std::uint32_t generation = 0;
  bool alive = false;
  ColliderShape shape;
  ColliderSettings settings;
  bullet::Shape built;
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;

  bool sees(LayerMask mask, TriggerHits triggers) const {
    return (layerBit(settings.layer) & mask) != 0 &&
           (triggers == TriggerHits::Collide || !settings.trigger);
  }
};

struct PhysicsWorld::Backend {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  // Nothing here reads broadphase pairs, so none are kept.
  btNullPairCache pairCache;
  btDbvtBroadphase broadphase{&pairCache};
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<Record> records;
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;

  ~Backend() {
    for (auto& r : records)
      if (r.inWorld) world.removeCollisionObject(r.object.get());
  }

  Record* recordOf(const btCollisionObject* object) {
    const int index = object->getUserIndex();
    return index >= 0 && std::size_t(index) < records.size() ? &records[index] : nullptr;
  }
  ColliderId idOf(const Record& r) const {
    return {std::uint32_t(&r - records.data()), r.generation};
  }

  void place(Record& r) {
    const Quat& q = r.settings.rotation;
    btTransform t(toBt(q), toBt(r.settings.position + q * r.built.offset));
    r.object->setWorldTransform(t);
    if (r.inWorld) world.updateSingleAabb(r.object.get());
  }
  void rebuild(Record& r) {
    const bool wasIn = r.inWorld;
    if (wasIn) setInWorld(r, false);
    r.built = bullet::buildShape(r.shape, r.settings.scale);
    r.object->setCollisionShape(r.built.shape.get());
    place(r);
    if (wasIn) setInWorld(r, true);
  }
  void setInWorld(Record& r, bool in) {
    if (in == r.inWorld) return;
    if (in)
      world.addCollisionObject(r.object.get());
    else
      world.removeCollisionObject(r.object.get());
    r.inWorld = in;
  }
};

// --- colliders -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : backend_(std::make_unique<Backend>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld::Record* PhysicsWorld::find(ColliderId id) {
  if (id.index >= backend_->records.size()) return nullptr;
  Record& r = backend_->records[id.index];
  return r.alive && r.generation == id.generation ? &r : nullptr;
}

const PhysicsWorld::Record* PhysicsWorld::find(ColliderId id) const {
  return const_cast<PhysicsWorld*>(this)->find(id);
}

ColliderId PhysicsWorld::add(const ColliderShape& shape, const ColliderSettings& settings) {
  auto& b = *backend_;
  std::uint32_t index;
  if (!b.freeSlots.empty()) {
    index = b.freeSlots.back();
    b.freeSlots.pop_back();
  } else {
    index = std::uint32_t(b.records.size());
    b.records.emplace_back();
  }
  Record& r = b.records[index];
  r.alive = true;
  r.shape = shape;
  r.settings = settings;
  if (layerBit(r.settings.layer) == kNoLayers) {
    log::warning(fmt::format("physics: layer {} is not in 0..31; using layer 0", settings.layer));
    r.settings.layer = 0;
  }
  r.object = std::make_unique<btCollisionObject>();
  r.object->setUserIndex(int(index));
  r.built = bullet::buildShape(r.shape, r.settings.scale);
  r.object->setCollisionShape(r.built.shape.get());
  b.place(r);
  b.setInWorld(r, settings.enabled);
  ++b.live;
  return b.idOf(r);
}

void PhysicsWorld::remove(ColliderId id) {
  if (!find(id)) return;
  endPairsOf(id);
  Record* r = find(id);  // a listener may have removed it already
  if (!r) return;
  auto& b = *backend_;
  b.setInWorld(*r, false);
  r->object.reset();
  r->built = {};
  r->shape = {};
  r->alive = false;
  ++r->generation;
  b.freeSlots.push_back(id.index);
  --b.live;
}

bool PhysicsWorld::contains(ColliderId id) const { return find(id) != nullptr; }
std::size_t PhysicsWorld::size() const { return backend_->live; }

void PhysicsWorld::setPose(ColliderId id, const Vec3& position, const Quat& rotation,
                           const Vec3& scale) {
  Record* r = find(id);
  if (!r) return;
  if (!finite(position) || !finite(scale)) {
    log::warning("physics: a collider pose that is not a finite number was ignored");
    return;
  }
  const bool rescaled = scale != r->settings.scale;
  r->settings.position = position;
  r->settings.rotation = glm::normalize(rotation);
  r->settings.scale = scale;
  if (rescaled)
    backend_->rebuild(*r);
  else
    backend_->place(*r);
}

void PhysicsWorld::setShape(ColliderId id, const ColliderShape& shape) {
  if (Record* r = find(id)) {
    r->shape = shape;
    backend_->rebuild(*r);
  }
}

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
  Record* r = find(id);
  if (!r || r->settings.enabled == enabled) return;
  r->settings.enabled = enabled;
  if (!enabled) endPairsOf(id);
  if ((r = find(id))) backend_->setInWorld(*r, r->settings.enabled);
}

void PhysicsWorld::setTrigger(ColliderId id, bool trigger) {
  if (Record* r = find(id)) r->settings.trigger = trigger;
}

void PhysicsWorld::setLayer(ColliderId id, int layer) {
  if (layerBit(layer) == kNoLayers) {
    log::warning(fmt::format("physics: layer {} is not in 0..31; the collider keeps its layer", layer));
    return;
  }
  if (Record* r = find(id)) r->settings.layer = layer;
}

void PhysicsWorld::setStatic(ColliderId id, bool isStatic) {
  if (Record* r = find(id)) r->settings.isStatic = isStatic;
}

void PhysicsWorld::setUser(ColliderId id, void* user) {
  if (Record* r = find(id)) r->settings.user = user;
}

bool PhysicsWorld::enabled(ColliderId id) const {
  const Record* r = find(id);
  return r && r->settings.enabled;
}
bool PhysicsWorld::isTrigger(ColliderId id) const {
  const Record* r = find(id);
  return r && r->settings.trigger;
}
bool PhysicsWorld::isStatic(ColliderId id) const {
  const Record* r = find(id);
  return r && r->settings.isStatic;
}
int PhysicsWorld::layer(ColliderId id) const {
  const Record* r = find(id);
  return r ? r->settings.layer : 0;
}
void* PhysicsWorld::user(ColliderId id) const {
  const Record* r = find(id);
  return r ? r->settings.user : nullptr;
}
const ColliderShape* PhysicsWorld::shape(ColliderId id) const {
  const Record* r = find(id);
  return r ? &r->shape : nullptr;
}

Bounds PhysicsWorld::bounds(ColliderId id) const {
  const Record* r = find(id);
  if (!r) return {};
  btVector3 lo, hi;
  r->built.shape->getAabb(r->object->getWorldTransform(), lo, hi);
  return {fromBt(lo), fromBt(hi)};
}

// --- queries ---------------------------------------------------------------------------

std::optional<CastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance, LayerMask mask,
                                             TriggerHits triggers, ColliderId ignore) const {
  raycastAll(origin, direction, maxDistance, mask, triggers, ignore, rayHits_);
  if (rayHits_.empty()) return std::nullopt;
  return rayHits_.front();
}

std::vector<CastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance, LayerMask mask,
                                              TriggerHits triggers, ColliderId ignore) const {
  std::vector<CastHit> hits;
  raycastAll(origin, direction, maxDistance, mask, triggers, ignore, hits);
  return hits;
}

void PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                              LayerMask mask, TriggerHits triggers, ColliderId ignore,
                              std::vector<CastHit>& hits) const {
  hits.clear();
  const float length = glm::length(direction);
  if (!(length > 1e-8f) || !(maxDistance > 0) || !finite(origin) || !finite(direction))
    return;
  const float distance = std::min(maxDistance, kMaxRayDistance);
  const Vec3 dir = direction / length;
  const btVector3 from = toBt(origin), to = toBt(origin + dir * distance);

  struct Callback : btCollisionWorld::RayResultCallback {
    Backend& b;
    LayerMask mask;
    TriggerHits triggers;
    ColliderId ignore;
    Vec3 dir;
    float distance;
    std::vector<CastHit>& hits;
    Callback(Backend& b_, LayerMask m, TriggerHits t, ColliderId i, Vec3 d, float dist,
             std::vector<CastHit>& h)
        : b(b_), mask(m), triggers(t), ignore(i), dir(d), distance(dist), hits(h) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Record* r = b.recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return r && r->sees(mask, triggers) && b.idOf(*r) != ignore;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
      const btCollisionObject* object = result.m_collisionObject;
      Record* r = b.recordOf(object);
      Vec3 n = fromBt(normalInWorld ? result.m_hitNormalLocal
                                    : object->getWorldTransform().getBasis() * result.m_hitNormalLocal);
      if (glm::dot(n, dir) > 0) n = -n;  // a triangle seen from behind
      const float d = result.m_hitFraction * distance;
      const ColliderId id = b.idOf(*r);
      auto same = std::find_if(hits.begin(), hits.end(), [&](const CastHit& h) { return h.collider == id; });
      if (same == hits.end()) {
        hits.push_back({id, r->settings.user, d, Vec3(0), glm::normalize(n)});
      } else if (d < same->distance) {
        same->distance = d;
        same->normal = glm::normalize(n);
      }
      m_collisionObject = object;
      return m_closestHitFraction;  // keep going: every collider on the ray is wanted
    }
  } callback(*backend_, mask, triggers, ignore, dir, distance, hits);
  backend_->world.rayTest(from, to, callback);

  std::sort(hits.begin(), hits.end(),
            [](const CastHit& a, const CastHit& b) { return a.distance < b.distance; });
  for (auto& h : hits) h.point = origin + dir * h.distance;
}

std::vector<ColliderId> PhysicsWorld::overlapSphere(const Vec3& center, float radius,
                                                    LayerMask mask, TriggerHits triggers) const {
  std::vector<ColliderId> found;
  overlapSphere(center, radius, mask, triggers, found);
  return found;
}

void PhysicsWorld::overlapSphere(const Vec3& center, float radius, LayerMask mask, TriggerHits triggers,
                                 std::vector<ColliderId>& found) const {
  found.clear();
  if (!(radius > 0) || !finite(center)) return;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(bullet::transformAt(center));

  struct Callback : btCollisionWorld::ContactResultCallback {
    Backend& b;
    const btCollisionObject* probe;
    LayerMask mask;
    TriggerHits triggers;
    std::vector<ColliderId>& found;
    Callback(Backend& b_, const btCollisionObject* p, LayerMask m, TriggerHits t, std::vector<ColliderId>& f)
        : b(b_), probe(p), mask(m), triggers(t), found(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Record* r = b.recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return r && r->sees(mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* c, int, int) override {
      if (cp.getDistance() >= 0) return 0;
      const btCollisionObject* other =
          a->getCollisionObject() == probe ? c->getCollisionObject() : a->getCollisionObject();
      const ColliderId id = b.idOf(*b.recordOf(other));
      if (std::find(found.begin(), found.end(), id) == found.end()) found.push_back(id);
      return 0;
    }
  } callback(*backend_, &probe, mask, triggers, found);
  backend_->world.contactTest(&probe, callback);
}

std::optional<CastHit> PhysicsWorld::capsuleCast(const Vec3& center, float radius, float height,
                                                 const Vec3& direction, float distance,
                                                 LayerMask mask, TriggerHits triggers,
                                                 ColliderId ignore) const {
  if (!(distance > 0) || !finite(center) || !finite(direction)) return std::nullopt;
  btCapsuleShape capsule(radius, bullet::capsuleCylinder(radius, height));

  struct Callback : btCollisionWorld::ConvexResultCallback {
    Backend& b;
    LayerMask mask;
    TriggerHits triggers;
    ColliderId ignore;
    CastHit hit;
    Callback(Backend& b_, LayerMask m, TriggerHits t, ColliderId i) : b(b_), mask(m), triggers(t), ignore(i) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Record* r = b.recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return r && r->sees(mask, triggers) && b.idOf(*r) != ignore;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
      const btCollisionObject* object = result.m_hitCollisionObject;
      const Record* r = b.recordOf(object);
      m_closestHitFraction = result.m_hitFraction;
      hit.collider = b.idOf(*r);
      hit.user = r->settings.user;
      hit.distance = result.m_hitFraction;  // scaled by the caller
      hit.point = fromBt(result.m_hitPointLocal);
      hit.normal = fromBt(normalInWorld ? result.m_hitNormalLocal
                                        : object->getWorldTransform().getBasis() * result.m_hitNormalLocal);
      return result.m_hitFraction;
    }
  } callback(*backend_, mask, triggers, ignore);

  const btTransform from = bullet::transformAt(center);
  const btTransform to = bullet::transformAt(center + direction * distance);
  backend_->world.convexSweepTest(&capsule, from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  CastHit hit = callback.hit;
  hit.distance *= distance;
  if (glm::dot(hit.normal, direction) > 0) hit.normal = -hit.normal;
  const float n = glm::length(hit.normal);
  hit.normal = n > 1e-6f ? hit.normal / n : -direction;
  return hit;
}

std::vector<PhysicsWorld::Penetration> PhysicsWorld::capsulePenetrations(
    const Vec3& center, float radius, float height, LayerMask mask, ColliderId ignore) const {
  std::vector<Penetration> found;
  if (!finite(center)) return found;
  btCapsuleShape capsule(radius, bullet::capsuleCylinder(radius, height));
  btCollisionObject probe;
  probe.setCollisionShape(&capsule);
  probe.setWorldTransform(bullet::transformAt(center));

  struct Callback : btCollisionWorld::ContactResultCallback {
    Backend& b;
    const btCollisionObject* probe;
    LayerMask mask;
    ColliderId ignore;
    std::vector<Penetration>& found;
    Callback(Backend& b_, const btCollisionObject* p, LayerMask m, ColliderId i, std::vector<Penetration>& f)
        : b(b_), probe(p), mask(m), ignore(i), found(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Record* r = b.recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return r && r->sees(mask, TriggerHits::Ignore) && b.idOf(*r) != ignore;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* c, int, int) override {
      const float depth = -cp.getDistance();
      if (depth <= 0) return 0;
      const bool probeIsA = a->getCollisionObject() == probe;
      const btCollisionObject* other = probeIsA ? c->getCollisionObject() : a->getCollisionObject();
      Vec3 n = fromBt(cp.m_normalWorldOnB);
      if (!probeIsA) n = -n;
      if (glm::length(n) < 1e-6f) return 0;
      const ColliderId id = b.idOf(*b.recordOf(other));
      auto same = std::find_if(found.begin(), found.end(), [&](const Penetration& p) { return p.collider == id; });
      if (same == found.end())
        found.push_back({id, glm::normalize(n), depth});
      else if (depth > same->depth)
        *same = {id, glm::normalize(n), depth};
      return 0;
    }
  } callback(*backend_, &probe, mask, ignore, found);
  backend_->world.contactTest(&probe, callback);
  return found;
}

// --- triggers --------------------------------------------------------------------------

void PhysicsWorld::setTriggerListener(TriggerListener listener) { listener_ = std::move(listener); }

PhysicsWorld::Pair* PhysicsWorld::currentPair(ColliderId trigger, ColliderId other) {
  const Pair key{trigger, other};
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key);
  return it != pairs_.end() && it->sameAs(key) ? &*it : nullptr;
}

// Events are checked again just before they go out, because an earlier listener call of the
// same pass may have removed or disabled either collider.
void PhysicsWorld::deliver(const TriggerEvent& event) {
  const Record* t = find(event.trigger);
  const Record* o = find(event.other);
  if (!t || !o) return;
  if (event.phase != TriggerPhase::Exit) {
    Pair* pair = currentPair(event.trigger, event.other);
    if (!pair) return;
    if (event.phase == TriggerPhase::Enter) pair->announced = true;
    if (!pair->announced) return;
  }
  if (!listener_) return;
  TriggerEvent e = event;
  e.triggerUser = t->settings.user;
  e.otherUser = o->settings.user;
  listener_(e);
}

void PhysicsWorld::endPairsOf(ColliderId id) {
  std::vector<TriggerEvent> exits;
  std::erase_if(pairs_, [&](const Pair& p) {
    if (p.trigger != id && p.other != id) return false;
    if (p.announced) exits.push_back({TriggerPhase::Exit, p.trigger, p.other});
    return true;
  });
  for (const auto& e : exits) deliver(e);
}

void PhysicsWorld::updateTriggers() {
  auto& b = *backend_;
  std::vector<Pair> found;

  struct Callback : btCollisionWorld::ContactResultCallback {
    Backend& b;
    const LayerMatrix& layers;
    const Record& trigger;
    std::vector<ColliderId> others;
    Callback(Backend& b_, const LayerMatrix& l, const Record& t) : b(b_), layers(l), trigger(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Record* r = b.recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return r && r != &trigger && layers.collides(trigger.settings.layer, r->settings.layer) &&
             !(trigger.settings.isStatic && r->settings.isStatic);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* c, int, int) override {
      if (cp.getDistance() >= 0) return 0;
      const btCollisionObject* other = a->getCollisionObject() == trigger.object.get()
                                           ? c->getCollisionObject()
                                           : a->getCollisionObject();
      const ColliderId id = b.idOf(*b.recordOf(other));
      if (std::find(others.begin(), others.end(), id) == others.end()) others.push_back(id);
      return 0;
    }
  };

  for (Record& r : b.records) {
    if (!r.alive || !r.inWorld || !r.settings.trigger) continue;
    Callback callback(b, layers_, r);
    b.world.contactTest(r.object.get(), callback);
    const ColliderId self = b.idOf(r);
    for (ColliderId other : callback.others) {
      const Record& o = b.records[other.index];
      // Two triggers meet once, under the lower id.
      if (o.settings.trigger && other < self) continue;
      found.push_back({self, other});
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Pair& a, const Pair& b) { return a.sameAs(b); }),
              found.end());

  std::vector<TriggerEvent> events;
  auto older = pairs_.begin();
  auto newer = found.begin();
  while (older != pairs_.end() || newer != found.end()) {
    if (newer == found.end() || (older != pairs_.end() && *older < *newer)) {
      if (older->announced) events.push_back({TriggerPhase::Exit, older->trigger, older->other});
      ++older;
    } else if (older == pairs_.end() || *newer < *older) {
      events.push_back({TriggerPhase::Enter, newer->trigger, newer->other});
      ++newer;
    } else {
      newer->announced = older->announced;
      events.push_back({older->announced ? TriggerPhase::Stay : TriggerPhase::Enter,
                        newer->trigger, newer->other});
      ++older;
      ++newer;
    }
  }
  pairs_ = std::move(found);
  for (const auto& e : events) deliver(e);
}

}  // namespace eng
