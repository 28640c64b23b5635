#pragma once
// The collision world: colliders with poses, queries against them and the trigger pass.
// There is no simulation of bodies; things move because the game sets their poses, and the
// character mover (capsule_mover.h) sweeps its capsule through this world.
#include "engine/physics/layer_matrix.h"
#include "engine/physics/physics_types.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- colliders -------------------------------------------------------------------------
  ColliderId add(const ColliderShape& shape, const ColliderSettings& settings = {});
  // Ends the collider's trigger pairs (exit events are sent now), then forgets it.
  void remove(ColliderId id);
  bool contains(ColliderId id) const;
  std::size_t size() const;

  void setPose(ColliderId id, const Vec3& position, const Quat& rotation,
               const Vec3& scale = Vec3(1));
  void setShape(ColliderId id, const ColliderShape& shape);
  // Disabling ends the collider's trigger pairs at once and hides it from every query.
  void setEnabled(ColliderId id, bool enabled);
  void setTrigger(ColliderId id, bool trigger);
  void setLayer(ColliderId id, int layer);
  void setStatic(ColliderId id, bool isStatic);
  void setUser(ColliderId id, void* user);

  bool enabled(ColliderId id) const;
  bool isTrigger(ColliderId id) const;
  bool isStatic(ColliderId id) const;
  int layer(ColliderId id) const;
  void* user(ColliderId id) const;
  const ColliderShape* shape(ColliderId id) const;
  // World-space box around the collider; an empty box at the origin for a stale id.
  Bounds bounds(ColliderId id) const;

  LayerMatrix& layers() { return layers_; }
  const LayerMatrix& layers() const { return layers_; }

  // --- queries ---------------------------------------------------------------------------
  // A ray that starts inside a collider does not hit that collider. `direction` need not be
  // unit length; a zero direction or a distance that is not positive hits nothing. `ignore`
  // is left out (the caster's own collider).
  std::optional<CastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                 LayerMask mask = kAllLayers,
                                 TriggerHits triggers = TriggerHits::Collide,
                                 ColliderId ignore = {}) const;
  // Every collider the ray crosses, once each, nearest first.
  std::vector<CastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  LayerMask mask = kAllLayers,
                                  TriggerHits triggers = TriggerHits::Collide,
                                  ColliderId ignore = {}) const;
  // The same into `hits` (cleared first), which keeps its storage from one query to the next.
  void raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                  TriggerHits triggers, ColliderId ignore, std::vector<CastHit>& hits) const;
  // Colliders that overlap the sphere, in no particular order.
  std::vector<ColliderId> overlapSphere(const Vec3& center, float radius,
                                        LayerMask mask = kAllLayers,
                                        TriggerHits triggers = TriggerHits::Collide) const;
  // The same into `found` (cleared first), which keeps its storage from one query to the next.
  void overlapSphere(const Vec3& center, float radius, LayerMask mask, TriggerHits triggers,
                     std::vector<ColliderId>& found) const;

  // An upright capsule (centre, radius, total height) swept along `direction` (unit length)
  // for `distance`; the first solid it would touch. `ignore` is left out (the caster's own
  // collider).
  std::optional<CastHit> capsuleCast(const Vec3& center, float radius, float height,
                                     const Vec3& direction, float distance, LayerMask mask,
                                     TriggerHits triggers, ColliderId ignore = {}) const;
  struct Penetration {
    ColliderId collider;
    Vec3 normal{0};  // the way out, unit length
    float depth = 0; // positive
  };
  // Where an upright capsule placed at `center` sinks into solids.
  std::vector<Penetration> capsulePenetrations(const Vec3& center, float radius, float height,
                                               LayerMask mask, ColliderId ignore = {}) const;
  // The same into `found` (cleared first), which keeps its storage from one query to the next.
  void capsulePenetrations(const Vec3& center, float radius, float height, LayerMask mask,
                           ColliderId ignore, std::vector<Penetration>& found) const;

  // --- triggers --------------------------------------------------------------------------
  using TriggerListener = std::function<void(const TriggerEvent&)>;
  void setTriggerListener(TriggerListener listener);
  // Run once per fixed step: finds every trigger's overlaps and reports enter, stay and exit
  // for each pair. A listener may add, remove or disable colliders while it is called.
  void updateTriggers();

 private:
  struct Backend;
  struct Record;
  Record* find(ColliderId id);
  const Record* find(ColliderId id) const;
  void endPairsOf(ColliderId id);
  void deliver(const TriggerEvent& event);

  std::unique_ptr<Backend> backend_;
  // The nearest-hit ray's list of crossings, kept so that a ray a frame allocates nothing.
  mutable std::vector<CastHit> rayHits_;
  LayerMatrix layers_;
  TriggerListener listener_;
  struct Pair {
    ColliderId trigger;
    ColliderId other;
    bool announced = false;  // its enter was delivered, so it is owed an exit
    bool operator<(const Pair& o) const {
      return trigger != o.trigger ? trigger < o.trigger : other < o.other;
    }
    bool sameAs(const Pair& o) const { return trigger == o.trigger && other == o.other; }
  };
  std::vector<Pair> pairs_;  // sorted
  // The trigger pass's scratch, kept so that a pass allocates nothing.
  std::vector<Pair> foundPairs_;
  std::vector<ColliderId> touching_;
  std::vector<TriggerEvent> events_;
  bool delivering_ = false;
  Pair* currentPair(ColliderId trigger, ColliderId other);
};

}  // namespace eng
