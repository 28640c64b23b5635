#pragma once
// The collider components. A collider follows its scene object: the physics service copies
// the object's pose, layer and the collider's fields into the physics world before every
// fixed step and every query, so moving the object is all it takes to move the collider.
#include "engine/core/component.h"
#include "engine/physics/physics_world.h"

#include <vector>

namespace eng {

class PhysicsService;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0};
  // A body that walks, flies or swings into trigger zones and must set them off: the player's and
  // the enemies' bodies, the clock hand's tip. Everything else counts as scenery, a swinging door
  // leaf included, and scenery never sets off a zone that is scenery too.
  bool movingBody = false;

  // The world-space box around the collider; empty at its position while it is not in the
  // physics world (disabled, or its object inactive).
  Bounds bounds() const;
  const std::vector<ColliderId>& colliderIds() const { return ids_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // The shapes for the present fields, in the object's local space.
  virtual std::vector<ColliderShape> shapes() const = 0;
  // True when the fields no longer match the shapes in the physics world.
  virtual bool shapesOutdated() const { return shapes() != built_; }

  // Hooks for the service; the character controller brings its own body instead of shapes.
  friend class PhysicsService;
  virtual void attach(PhysicsWorld& world);
  virtual void detach(PhysicsWorld& world);
  virtual void setPhysicsEnabled(PhysicsWorld& world, bool enabled);
  // Copies what changed since the last call.
  virtual void sync(PhysicsWorld& world);

  const std::vector<ColliderShape>& built() const { return built_; }

  std::vector<ColliderId> ids_;

 private:
  void build(PhysicsWorld& world);
  ColliderSettings settings() const;

  std::vector<ColliderShape> built_;
  Mat4 pose_{0};
  int layer_ = 0;
  bool trigger_ = false;
  bool movingBody_ = false;
  bool inPhysics_ = false;  // enabled and kept in step by the service
  bool attached_ = false;   // has its colliders in the physics world, enabled or not
  int liveSlot_ = -1, attachedSlot_ = -1;  // places in the service's lists
};

}  // namespace eng
