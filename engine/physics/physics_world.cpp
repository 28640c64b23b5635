/*
 * Keeps colliders in numbered slots, each backed by a Bullet collision object, and answers rays,
 * capsule sweeps and overlap tests against them, as well as working out which trigger pairs begin,
 * last and end. Handles carry a slot and a generation, and calls that take one look it up through
 * find, so a handle to a removed collider has no effect. Setters change the slot's record and
 * touch Bullet only when the pose, shape or presence in the world changes; layer, trigger flag and
 * user pointer are read from the record during a query. Queries first let the broadphase tree be
 * rebuilt if it has grown enough, then filter what it offers by mask and trigger flag. Trigger
 * passes compare this pass's sorted pairs with the last one's. A listener may add, remove or
 * disable colliders, so records are looked up again after it has run.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/log.h"
#include "engine/physics/box_casts.h"
#include "engine/physics/bullet_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

using bullet::fromBt;
using bullet::toBt;

namespace {
// Longer rays lose precision in Bullet's float maths and find nothing more in a level.
constexpr float kMaxRayDistance = 1e5f;

// One NaN or infinite coordinate would spread into Bullet's boxes and tree, so poses and query
// origins are tested with this first.
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// One slot's state. The slot outlives its collider: remove clears the contents and advances the
// generation, and add fills the slot again.
struct PhysicsWorld::Record {
  std::uint32_t generation = 0;
  bool alive = false;
  ColliderShape shape;
  ColliderSettings settings;
  bullet::Shape built;
  std::unique_ptr<btCollisionObject> object;
  // Whether Bullet's world holds the object now. It can differ from settings.enabled for a moment,
  // while setEnabled sends the exits.
  bool inWorld = false;

  // A collider on layer 3 has the bit 8, so a mask of 8 or 12 sees it and a mask of 4 does not.
  bool sees(LayerMask mask, TriggerHits triggers) const {
    return (layerBit(settings.layer) & mask) != 0 &&
           (triggers == TriggerHits::Collide || !settings.trigger);
  }
  // A box whose faces are square to the world's axes.
  bool upright() const {
    // Only a box with no turn passes. One turned a quarter about y is square to the axes too, but
    // its y is about 0.707, so it takes the general path.
    const Quat& q = settings.rotation;
    return shape.kind == ShapeKind::Box && std::abs(q.x) + std::abs(q.y) + std::abs(q.z) < 1e-6f;
  }
  // A box's half size as Bullet holds it, its margin inside.
  Vec3 half() const { return fromBt(static_cast<const btBoxShape&>(*built.shape).getHalfExtentsWithMargin()); }
};

// Everything that depends on Bullet. The members are built in the order they are declared and each
// refers to earlier ones, so the configuration, dispatcher, pair cache and broadphase must stay
// ahead of the world.
struct PhysicsWorld::Backend {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  // Nothing here reads broadphase pairs, so none are kept.
  btNullPairCache pairCache;
  btDbvtBroadphase broadphase{&pairCache};
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  // Growing this vector moves the records, so a Record pointer or reference must not be kept
  // across an add. The Bullet objects are held by pointer and stay where they are, as the world
  // needs.
  std::vector<Record> records;
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
  // Slots of the live trigger records, in slot order: the trigger pass looks at these alone.
  std::vector<std::uint32_t> triggerSlots;
  // The broadphase tree is only ever grown leaf by leaf, which leaves a level's thousands of
  // static boxes in a lopsided tree; it is rebuilt once enough has been added since the last time.
  std::size_t insertedSinceTidy = 0, sizeAtTidy = 0;

  // The pairs a broadphase finds as proxies move would land in the null cache: not looked for.
  Backend() { broadphase.m_deferedcollide = true; }

  // The records are destroyed before the world, being declared after it, so their objects are
  // taken out here while both still exist. Otherwise the world's own teardown would reach freed
  // objects.
  ~Backend() {
    for (auto& r : records)
      if (r.inWorld) world.removeCollisionObject(r.object.get());
  }

  // Bullet's objects carry the slot number rather than a Record pointer, which would dangle when
  // the vector grows. An object whose index was never set holds -1 and gives null.
  Record* recordOf(const btCollisionObject* object) {
    const int index = object->getUserIndex();
    return index >= 0 && std::size_t(index) < records.size() ? &records[index] : nullptr;
  }
  // The slot is found from the record's address, so the argument must be the element inside
  // records and never a copy.
  ColliderId idOf(const Record& r) const {
    return {std::uint32_t(&r - records.data()), r.generation};
  }

  // The shape's offset turns with the object: at position (5, 0, 0), an offset of (0, 1, 0) under
  // a quarter turn about z becomes (-1, 0, 0), and the shape's origin lands at (4, 0, 0). The box
  // in the tree is refreshed only for an object in the world, since the others have no entry
  // there.
  void place(Record& r) {
    const Quat& q = r.settings.rotation;
    btTransform t(toBt(q), toBt(r.settings.position + q * r.built.offset));
    r.object->setWorldTransform(t);
    if (r.inWorld) world.updateSingleAabb(r.object.get());
  }
  // Replaces the Bullet shape after a change of size or scale. The object comes out of the world
  // first, because it still points at the old shape while that one is being replaced, and going
  // back in gives it a fresh box in the tree.
  void rebuild(Record& r) {
    const bool wasIn = r.inWorld;
    if (wasIn) setInWorld(r, false);
    r.built = bullet::buildShape(r.shape, r.settings.scale);
    r.object->setCollisionShape(r.built.shape.get());
    place(r);
    if (wasIn) setInWorld(r, true);
  }
  // Asking for the state it already has does nothing, so callers need not check, and an object is
  // never added or removed twice.
  void setInWorld(Record& r, bool in) {
    if (in == r.inWorld) return;
    if (in) {
      world.addCollisionObject(r.object.get());
      ++insertedSinceTidy;
    } else {
      world.removeCollisionObject(r.object.get());
    }
    r.inWorld = in;
  }
  // Before a query. Rebuilding costs n log n, and waiting until the tree has grown by half
  // again keeps that to log n for each collider added, however they come.
  void tidy() {
    // With nothing tidied yet, 32 insertions trigger the first rebuild. After a rebuild at 200
    // objects the next waits for max(32, 100) = 100 more. Insertions count even when the object
    // has since left.
    constexpr std::size_t kFewest = 32;
    if (insertedSinceTidy < std::max(kFewest, sizeAtTidy / 2)) return;
    broadphase.optimize();
    insertedSinceTidy = 0;
    sizeAtTidy = std::size_t(world.getNumCollisionObjects());
  }
  // Enters or strikes a slot in the sorted list by binary search. It acts only while the trigger
  // flag is set, so a caller clearing the flag must strike the slot first and one setting it must
  // enter the slot afterwards.
  void countTrigger(const Record& r, bool in) {
    if (!r.settings.trigger) return;
    const auto slot = std::uint32_t(&r - records.data());
    auto at = std::lower_bound(triggerSlots.begin(), triggerSlots.end(), slot);
    if (in)
      triggerSlots.insert(at, slot);
    else if (at != triggerSlots.end() && *at == slot)
      triggerSlots.erase(at);
  }
};

// --- colliders -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : backend_(std::make_unique<Backend>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Gives the live record for a handle, or null. If slot 5 was removed at generation 0 and filled
// again, the new handle is {5, 1} and the old {5, 0} finds nothing. The pointer holds only until
// the next add, which may move the records, so callers that run a listener call this again.
PhysicsWorld::Record* PhysicsWorld::find(ColliderId id) {
  if (id.index >= backend_->records.size()) return nullptr;
  Record& r = backend_->records[id.index];
  return r.alive && r.generation == id.generation ? &r : nullptr;
}

const PhysicsWorld::Record* PhysicsWorld::find(ColliderId id) const {
  return const_cast<PhysicsWorld*>(this)->find(id);
}

// Reuses the slot freed last, or grows the list by one. A reused slot keeps the generation that
// remove advanced, which sets the new handle apart from the old ones.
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
  // A new collider has no earlier layer to keep, so it falls back to 0, where setLayer would leave
  // the old value.
  if (layerBit(r.settings.layer) == kNoLayers) {
    log::warning(fmt::format("physics: layer {} is not in 0..31; using layer 0", settings.layer));
    r.settings.layer = 0;
  }
  r.object = std::make_unique<btCollisionObject>();
  r.object->setUserIndex(int(index));
  r.built = bullet::buildShape(r.shape, r.settings.scale);
  r.object->setCollisionShape(r.built.shape.get());
  // The pose goes in before the object joins the world, because Bullet computes its box in the
  // tree from the transform at that moment.
  b.place(r);
  b.setInWorld(r, settings.enabled);
  b.countTrigger(r, true);
  ++b.live;
  return b.idOf(r);
}

void PhysicsWorld::remove(ColliderId id) {
  if (!find(id)) return;
  // The exits go out while the record is still alive, because deliver drops an event when either
  // collider can no longer be found.
  endPairsOf(id);
  Record* r = find(id);  // a listener may have removed it already
  if (!r) return;
  auto& b = *backend_;
  b.setInWorld(*r, false);
  b.countTrigger(*r, false);
  // The object points at the shape without owning it, so it goes first.
  r->object.reset();
  r->built = {};
  r->shape = {};
  r->alive = false;
  // From here every handle given out for this slot is stale, even before the slot is used again.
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
  // The whole pose is refused and the last good one stays in force.
  if (!finite(position) || !finite(scale)) {
    log::warning("physics: a collider pose that is not a finite number was ignored");
    return;
  }
  // The scale is baked into the Bullet shape, so only a change of scale pays for a rebuild; plain
  // movement just updates the transform and the box in the tree.
  const bool rescaled = scale != r->settings.scale;
  r->settings.position = position;
  // Turning the offset in place and the test in upright both count on a unit quaternion.
  r->settings.rotation = glm::normalize(rotation);
  r->settings.scale = scale;
  if (rescaled)
    backend_->rebuild(*r);
  else
    backend_->place(*r);
}

// The handle and all settings stay as they are, and the new shape is built at the scale already
// stored.
void PhysicsWorld::setShape(ColliderId id, const ColliderShape& shape) {
  if (Record* r = find(id)) {
    r->shape = shape;
    backend_->rebuild(*r);
  }
}

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
  Record* r = find(id);
  if (!r || r->settings.enabled == enabled) return;
  // Stored before the exits go out, so that a listener which switches the collider back on has the
  // last word.
  r->settings.enabled = enabled;
  if (!enabled) endPairsOf(id);
  // Looked up again because a listener may have removed this collider or added others. The stored
  // flag is used rather than the argument: if a listener has enabled it again, the object simply
  // stays in the world.
  if ((r = find(id))) backend_->setInWorld(*r, r->settings.enabled);
}

// The slot is struck from the trigger list under the old flag and entered under the new one, so
// exactly one of the two calls does anything. Pairs already running are left for the next
// updateTriggers to compare.
void PhysicsWorld::setTrigger(ColliderId id, bool trigger) {
  Record* r = find(id);
  if (!r || r->settings.trigger == trigger) return;
  backend_->countTrigger(*r, false);
  r->settings.trigger = trigger;
  backend_->countTrigger(*r, true);
}

void PhysicsWorld::setLayer(ColliderId id, int layer) {
  if (layerBit(layer) == kNoLayers) {
    log::warning(fmt::format("physics: layer {} is not in 0..31; the collider keeps its layer", layer));
    return;
  }
  // Nothing in Bullet has to change, since every query reads the layer from the record.
  if (Record* r = find(id)) r->settings.layer = layer;
}

void PhysicsWorld::setStatic(ColliderId id, bool isStatic) {
  if (Record* r = find(id)) r->settings.isStatic = isStatic;
}

void PhysicsWorld::setUser(ColliderId id, void* user) {
  if (Record* r = find(id)) r->settings.user = user;
}

// A stale handle reads as false here and in the two tests that follow.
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
// A stale handle gives 0, which is also a real layer; contains tells the two apart.
int PhysicsWorld::layer(ColliderId id) const {
  const Record* r = find(id);
  return r ? r->settings.layer : 0;
}
void* PhysicsWorld::user(ColliderId id) const {
  const Record* r = find(id);
  return r ? r->settings.user : nullptr;
}
// Points into the record itself, so it must not be kept past the next add or the collider's
// removal.
const ColliderShape* PhysicsWorld::shape(ColliderId id) const {
  const Record* r = find(id);
  return r ? &r->shape : nullptr;
}

// Computed from the shape and transform rather than read from the tree, so a disabled collider has
// bounds too. A stale handle gives a box of zero size at the origin.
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
  // Gathers every hit and takes the first, which is the nearest because the list comes back
  // sorted. rayHits_ is scratch that keeps its storage between rays, so the result is copied out
  // of it.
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
  // The comparisons are written negated so that NaN fails them too: NaN > 0 is false, and the
  // query ends with no hits. An infinite maxDistance passes and is cut down next.
  if (!(length > 1e-8f) || !(maxDistance > 0) || !finite(origin) || !finite(direction))
    return;
  // Infinity becomes 1e5 here. The end point and the scaling of Bullet's hit fractions both need a
  // finite length.
  const float distance = std::min(maxDistance, kMaxRayDistance);
  const Vec3 dir = direction / length;
  const btVector3 from = toBt(origin), to = toBt(origin + dir * distance);
  backend_->tidy();

  // Every collider whose box the ray crosses. Boxes, most of a level, are answered exactly here;
  // other shapes go through Bullet's own ray test.
  struct Walk : btBroadphaseRayCallback, btCollisionWorld::RayResultCallback {
    Backend& b;
    LayerMask mask;
    TriggerHits triggers;
    ColliderId ignore;
    Vec3 dir;
    float distance;
    std::vector<CastHit>& hits;
    btTransform rayFrom, rayTo;
    // Set by process before any hit is added, so that add knows which collider is being tested.
    const Record* current = nullptr;
    Walk(Backend& b_, LayerMask m, TriggerHits t, ColliderId i, Vec3 d, float dist,
         std::vector<CastHit>& h, const btVector3& from, const btVector3& to)
        : b(b_), mask(m), triggers(t), ignore(i), dir(d), distance(dist), hits(h),
          rayFrom(btQuaternion::getIdentity(), from), rayTo(btQuaternion::getIdentity(), to) {
      // Fills the fields the broadphase reads for its ray against box test. A direction of (0, 0,
      // -1) gives inverses of (large, large, -1) and signs of (0, 0, 1); the large value stands in
      // for a division by zero.
      for (int k = 0; k < 3; ++k) {
        m_rayDirectionInverse[k] = dir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[k];
        m_signs[k] = m_rayDirectionInverse[k] < 0;
      }
      m_lambda_max = distance;
    }
    // Keeps one hit per collider, the nearest: a mesh struck at 7 and then at 4 ends with 4 and
    // that triangle's normal. Normals are turned to face the ray's origin. The point stays zero
    // until the distances are final.
    void add(float d, Vec3 n) {
      if (glm::dot(n, dir) > 0) n = -n;  // a triangle seen from behind
      n = glm::normalize(n);
      const ColliderId id = b.idOf(*current);
      auto same = std::find_if(hits.begin(), hits.end(), [&](const CastHit& h) { return h.collider == id; });
      if (same == hits.end()) {
        hits.push_back({id, current->settings.user, d, Vec3(0), n});
      } else if (d < same->distance) {
        same->distance = d;
        same->normal = n;
      }
    }
    bool process(const btBroadphaseProxy* proxy) override {
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      const Record* r = b.recordOf(object);
      // An ignore handle that is invalid or stale equals no live id and so leaves nothing out.
      if (!r || !r->sees(mask, triggers) || b.idOf(*r) == ignore) return true;
      current = r;
      if (r->shape.kind == ShapeKind::Box) {
        // In the box's own frame, where its faces are square to the axes.
        const btTransform& pose = object->getWorldTransform();
        // The pose holds only rotation and position, with scale already in the half size. The
        // transpose is therefore the inverse rotation, and lengths along the ray are the same in
        // the box's frame as in the world.
        const btMatrix3x3 toBox = pose.getBasis().transpose();
        const auto hit = rayIntoBox(fromBt(pose.invXform(rayFrom.getOrigin())), fromBt(toBox * toBt(dir)),
                                    distance, r->half());
        if (hit) add(hit->along, fromBt(pose.getBasis() * toBt(hit->normal)));
      } else {
        // Bullet answers through addSingleResult on this same object, possibly several times for
        // one collider.
        btCollisionWorld::rayTestSingle(rayFrom, rayTo, object, object->getCollisionShape(),
                                        object->getWorldTransform(), *this);
      }
      return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
      const btCollisionObject* object = result.m_collisionObject;
      // Bullet reports a share of the whole ray, so 0.25 of a ray 40 long is a distance of 10.
      add(result.m_hitFraction * distance,
          fromBt(normalInWorld ? result.m_hitNormalLocal : object->getWorldTransform().getBasis() * result.m_hitNormalLocal));
      m_collisionObject = object;
      return m_closestHitFraction;  // keep going: every collider on the ray is wanted
    }
  } walk(*backend_, mask, triggers, ignore, dir, distance, hits, from, to);
  backend_->broadphase.rayTest(from, to, walk);

  // Callers receive the hits nearest first, and raycast depends on it.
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
  // A NaN radius fails this test as well as zero and negative ones.
  if (!(radius > 0) || !finite(center)) return;
  backend_->tidy();
  btSphereShape sphere(radius);
  // The probe lives only for this call and never joins the world, so no other query can meet it.
  // The sphere it points to must outlive it, hence the order of the two declarations.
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
    // Runs on box overlap alone, so unwanted colliders are dropped before the costlier contact
    // test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Record* r = b.recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return r && r->sees(mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* c, int, int) override {
      // Bullet also reports points where the surfaces are near but apart. Only a negative distance
      // is an overlap, so shapes that exactly touch do not count.
      if (cp.getDistance() >= 0) return 0;
      // The probe can be on either side of the contact.
      const btCollisionObject* other =
          a->getCollisionObject() == probe ? c->getCollisionObject() : a->getCollisionObject();
      const ColliderId id = b.idOf(*b.recordOf(other));
      // One collider can give many contact points but is listed once.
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
  // The direction is taken to be of unit length. With a length of 2, a distance of 5 and a hit
  // halfway, the capsule would have moved 5 while the result said 2.5.
  if (!(distance > 0) || !finite(center) || !finite(direction)) return std::nullopt;
  backend_->tidy();
  // Bullet's capsule is given the length between its cap centres, without the caps, so the total
  // height is converted.
  btCapsuleShape capsule(radius, bullet::capsuleCylinder(radius, height));
  const btTransform from = bullet::transformAt(center);
  const btTransform to = bullet::transformAt(center + direction * distance);

  // Every collider whose box the swept capsule's box crosses. Upright boxes are answered
  // exactly here; other shapes, and a box the capsule already touches, by Bullet's convex cast.
  struct Sweep : btBroadphaseRayCallback, btCollisionWorld::ConvexResultCallback {
    Backend& b;
    LayerMask mask;
    TriggerHits triggers;
    ColliderId ignore;
    const btCapsuleShape& capsule;
    const btTransform &from, &to;
    Vec3 centre, motion;
    float radius, halfCylinder;
    const Record* current = nullptr;
    CastHit hit;
    Sweep(Backend& b_, LayerMask m, TriggerHits t, ColliderId i, const btCapsuleShape& c,
          const btTransform& f, const btTransform& e)
        : b(b_), mask(m), triggers(t), ignore(i), capsule(c), from(f), to(e),
          centre(fromBt(f.getOrigin())), motion(fromBt(e.getOrigin() - f.getOrigin())),
          radius(c.getRadius()), halfCylinder(c.getHalfHeight()) {
      const btVector3 along = (e.getOrigin() - f.getOrigin()).normalized();
      // The same fields as for a ray, here for the path of the capsule's centre; m_lambda_max is
      // the length of that path.
      for (int k = 0; k < 3; ++k) {
        m_rayDirectionInverse[k] = along[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / along[k];
        m_signs[k] = m_rayDirectionInverse[k] < 0;
      }
      m_lambda_max = along.dot(e.getOrigin() - f.getOrigin());
    }
    // Lowering m_closestHitFraction makes every later test accept only something nearer, so the
    // sweep ends with the first contact.
    void keep(float fraction, const Vec3& point, const Vec3& normal) {
      m_closestHitFraction = fraction;
      hit.collider = b.idOf(*current);
      hit.user = current->settings.user;
      hit.distance = fraction;  // scaled by the caller
      hit.point = point;
      hit.normal = normal;
    }
    bool process(const btBroadphaseProxy* proxy) override {
      // A hit at fraction 0 cannot be beaten, so the remaining colliders are passed over.
      if (m_closestHitFraction == 0) return false;
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      const Record* r = b.recordOf(object);
      if (!r || !r->sees(mask, triggers) || b.idOf(*r) == ignore) return true;
      current = r;
      // The exact test works relative to the box's centre. An upright box needs no rotation, only
      // this shift, which is added back to the contact point.
      const Vec3 boxCentre = fromBt(object->getWorldTransform().getOrigin());
      if (r->upright() && capsuleClearOfBox(centre - boxCentre, radius, halfCylinder, r->half())) {
        // The whole motion is passed in, so along is a share from 0 to 1 like Bullet's fractions
        // and the two can be compared, unlike the distance that rayIntoBox gives.
        const auto touch = capsuleIntoBox(centre - boxCentre, radius, halfCylinder, motion, r->half());
        if (touch && touch->along < m_closestHitFraction) keep(touch->along, touch->point + boxCentre, touch->normal);
      } else {
        btCollisionWorld::objectQuerySingle(&capsule, from, to, object, object->getCollisionShape(),
                                            object->getWorldTransform(), *this, 0);
      }
      return true;
    }
    // Mask, trigger flag and ignored collider were already checked in process.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
      const btCollisionObject* object = result.m_hitCollisionObject;
      // No comparison is needed: Bullet reports only hits that are no farther than
      // m_closestHitFraction.
      keep(result.m_hitFraction, fromBt(result.m_hitPointLocal),
           fromBt(normalInWorld ? result.m_hitNormalLocal
                                : object->getWorldTransform().getBasis() * result.m_hitNormalLocal));
      return result.m_hitFraction;
    }
  } sweep(*backend_, mask, triggers, ignore, capsule, from, to);

  btVector3 lo, hi;
  // The capsule's box around its own centre. The broadphase widens each collider's box by it, so
  // that tracing the centre alone finds everything the swept box could cross.
  capsule.getAabb(btTransform::getIdentity(), lo, hi);
  backend_->broadphase.rayTest(from.getOrigin(), to.getOrigin(), sweep, lo, hi);
  // Counts a hit only below fraction 1, so a contact exactly at the end of the path is a miss.
  if (!sweep.hasHit()) return std::nullopt;
  CastHit hit = sweep.hit;
  // From share to length: a fraction of 0.25 over a distance of 8 is 2.
  hit.distance *= distance;
  // The normal always faces against the movement. If Bullet gives one too short to have a
  // direction, the reverse of the movement takes its place.
  if (glm::dot(hit.normal, direction) > 0) hit.normal = -hit.normal;
  const float n = glm::length(hit.normal);
  hit.normal = n > 1e-6f ? hit.normal / n : -direction;
  return hit;
}

std::vector<PhysicsWorld::Penetration> PhysicsWorld::capsulePenetrations(
    const Vec3& center, float radius, float height, LayerMask mask, ColliderId ignore) const {
  std::vector<Penetration> found;
  capsulePenetrations(center, radius, height, mask, ignore, found);
  return found;
}

// Reports, for each solid collider the capsule is inside, the direction that leads out and how
// deep it is.
void PhysicsWorld::capsulePenetrations(const Vec3& center, float radius, float height, LayerMask mask,
                                       ColliderId ignore, std::vector<Penetration>& found) const {
  found.clear();
  if (!finite(center)) return;
  backend_->tidy();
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
      // Trigger volumes are left out whatever the mask says, as they must not push anything.
      return r && r->sees(mask, TriggerHits::Ignore) && b.idOf(*r) != ignore;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* c, int, int) override {
      // Bullet's distance is negative inside: -0.03 is a depth of 0.03.
      const float depth = -cp.getDistance();
      if (depth <= 0) return 0;
      const bool probeIsA = a->getCollisionObject() == probe;
      const btCollisionObject* other = probeIsA ? c->getCollisionObject() : a->getCollisionObject();
      // Bullet's normal points from B towards A. It is flipped when the probe is B, so that it
      // always leads from the other collider to the capsule.
      Vec3 n = fromBt(cp.m_normalWorldOnB);
      if (!probeIsA) n = -n;
      if (glm::length(n) < 1e-6f) return 0;
      const ColliderId id = b.idOf(*b.recordOf(other));
      // Only the deepest contact of each collider is kept, with its own normal.
      auto same = std::find_if(found.begin(), found.end(), [&](const Penetration& p) { return p.collider == id; });
      if (same == found.end())
        found.push_back({id, glm::normalize(n), depth});
      else if (depth > same->depth)
        *same = {id, glm::normalize(n), depth};
      return 0;
    }
  } callback(*backend_, &probe, mask, ignore, found);
  backend_->world.contactTest(&probe, callback);
}

// --- triggers --------------------------------------------------------------------------

void PhysicsWorld::setTriggerListener(TriggerListener listener) { listener_ = std::move(listener); }

// The binary search relies on pairs_ being sorted. updateTriggers leaves it so, and endPairsOf
// erases without disturbing the order.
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
  // Enter and stay need the pair to be current still; disabling or removing a collider has struck
  // it out. An exit comes after its pair has gone, so it skips this.
  if (event.phase != TriggerPhase::Exit) {
    Pair* pair = currentPair(event.trigger, event.other);
    if (!pair) return;
    // Marked before the listener runs, so that if the listener removes a collider, endPairsOf
    // knows an exit is owed.
    if (event.phase == TriggerPhase::Enter) pair->announced = true;
    if (!pair->announced) return;
  }
  if (!listener_) return;
  // The user pointers are read now, at delivery. The copy also means the records are not needed
  // once the listener has started moving things about.
  TriggerEvent e = event;
  e.triggerUser = t->settings.user;
  e.otherUser = o->settings.user;
  listener_(e);
}

// Takes all the pairs out before sending any exit, because a listener may come back here and
// change pairs_ itself. Pairs whose enter never went out end silently.
void PhysicsWorld::endPairsOf(ColliderId id) {
  if (pairs_.empty()) return;
  std::vector<TriggerEvent> exits;
  std::erase_if(pairs_, [&](const Pair& p) {
    if (p.trigger != id && p.other != id) return false;
    if (p.announced) exits.push_back({TriggerPhase::Exit, p.trigger, p.other});
    return true;
  });
  for (const auto& e : exits) deliver(e);
}

// Finds every overlap of the live triggers, sorts the pairs, and walks them beside the last pass's
// list to tell enter, stay and exit apart.
void PhysicsWorld::updateTriggers() {
  auto& b = *backend_;
  // With no triggers left there may still be old pairs, whose exits have to be sent.
  if (b.triggerSlots.empty() && pairs_.empty()) return;
  b.tidy();
  std::vector<Pair>& found = foundPairs_;
  found.clear();

  struct Callback : btCollisionWorld::ContactResultCallback {
    Backend& b;
    const LayerMatrix& layers;
    const Record& trigger;
    std::vector<ColliderId>& others;
    Callback(Backend& b_, const LayerMatrix& l, const Record& t, std::vector<ColliderId>& o)
        : b(b_), layers(l), trigger(t), others(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Record* r = b.recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      // Here the layer matrix decides who meets, where the other queries go by a mask. Two static
      // colliders are skipped as well.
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

  for (std::uint32_t slot : b.triggerSlots) {
    Record& r = b.records[slot];
    // A disabled trigger keeps its place in the slot list but is not in the world, so it starts no
    // pairs.
    if (!r.inWorld) continue;
    touching_.clear();
    Callback callback(b, layers_, r, touching_);
    b.world.contactTest(r.object.get(), callback);
    const ColliderId self = b.idOf(r);
    for (ColliderId other : touching_) {
      const Record& o = b.records[other.index];
      // Two triggers meet once, under the lower id.
      if (o.settings.trigger && other < self) continue;
      found.push_back({self, other});
    }
  }
  // Both the merge below and currentPair need this order.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Pair& a, const Pair& b) { return a.sameAs(b); }),
              found.end());

  std::vector<TriggerEvent>& events = events_;
  events.clear();
  auto older = pairs_.begin();
  auto newer = found.begin();
  // With old pairs A, B and new pairs B, C, the walk gives an exit for A, a stay for B and an
  // enter for C.
  while (older != pairs_.end() || newer != found.end()) {
    if (newer == found.end() || (older != pairs_.end() && *older < *newer)) {
      // A pair that was never announced leaves without an exit, so a listener hears no end without
      // a beginning.
      if (older->announced) events.push_back({TriggerPhase::Exit, older->trigger, older->other});
      ++older;
    } else if (older == pairs_.end() || *newer < *older) {
      events.push_back({TriggerPhase::Enter, newer->trigger, newer->other});
      ++newer;
    } else {
      // The new list replaces the old one, so the mark has to be carried over. A pair whose enter
      // was not delivered last time gets an enter again rather than a stay.
      newer->announced = older->announced;
      events.push_back({older->announced ? TriggerPhase::Stay : TriggerPhase::Enter,
                        newer->trigger, newer->other});
      ++older;
      ++newer;
    }
  }
  // The last pass's pairs become this pass's scratch; both keep their storage.
  pairs_.swap(found);
  // A listener may start another pass (a step run from inside a trigger's call): deliver from
  // a copy of this pass's news only then.
  if (delivering_) {
    const std::vector<TriggerEvent> copy = events;
    for (const auto& e : copy) deliver(e);
    return;
  }
  delivering_ = true;
  for (const auto& e : events) deliver(e);
  delivering_ = false;
}

}  // namespace eng
