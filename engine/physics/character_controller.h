#pragma once
// The body a player or an enemy walks with: an upright capsule that moves by a displacement,
// slides along what it meets, climbs steps and reports whether it stands on the ground. It is
// a collider too, so trigger volumes see it and rays hit it.
#include "engine/physics/capsule_mover.h"
#include "engine/physics/collider.h"

#include <memory>

namespace eng {

class CharacterController : public Collider {
 public:
  float height = 2;
  float radius = 0.5f;
  float skinWidth = 0.08f;
  float stepOffset = 0.3f;
  float slopeLimit = 45;  // degrees

  // Moves the object by `motion` as far as the level allows and returns what it touched.
  // Nothing happens while the controller is disabled.
  CollisionFlags Move(const Vec3& motion);
  bool isGrounded() const { return mover_ && mover_->isGrounded(); }
  CollisionFlags collisionFlags() const { return mover_ ? mover_->collisionFlags() : CollisionFlags{}; }
  // What the last move achieved, per second of game time.
  Vec3 velocity() const { return velocity_; }

 protected:
  std::vector<ColliderShape> shapes() const override { return {}; }
  bool shapesOutdated() const override { return false; }
  void attach(PhysicsWorld& world) override;
  void detach(PhysicsWorld& world) override;
  void setPhysicsEnabled(PhysicsWorld& world, bool enabled) override;
  void sync(PhysicsWorld& world) override;

 private:
  CapsuleSettings capsule() const;

  std::unique_ptr<CapsuleMover> mover_;
  Vec3 velocity_{0};
};

}  // namespace eng
