#pragma once
// An upright capsule that walks through a PhysicsWorld: it moves by a displacement, slides
// along what it meets, climbs steps up to its step offset, will not walk up slopes steeper
// than its limit and reports what it touched. Bodies and enemies are moved by it; it pushes
// nothing.
#include "engine/physics/physics_world.h"

namespace eng {

struct CapsuleSettings {
  float height = 2.f;        // total, both caps included; never less than twice the radius
  float radius = 0.5f;
  float skinWidth = 0.08f;   // the gap kept between the capsule and what it touches
  float stepOffset = 0.3f;   // highest ledge it walks onto
  float slopeLimit = 45.f;   // degrees; steeper ground is treated as wall
  Vec3 center{0};            // the capsule's centre relative to the position
};

struct CollisionFlags {
  bool sides = false;
  bool above = false;
  bool below = false;
  bool none() const { return !sides && !above && !below; }
};

class CapsuleMover {
 public:
  CapsuleMover(PhysicsWorld& world, const CapsuleSettings& settings, const Vec3& position,
               int layer = 0, void* user = nullptr);
  ~CapsuleMover();
  CapsuleMover(const CapsuleMover&) = delete;
  CapsuleMover& operator=(const CapsuleMover&) = delete;

  // Moves by `displacement` as far as the world lets it. Gravity is the caller's: a body that
  // should stay on the ground moves a little down every time.
  CollisionFlags move(const Vec3& displacement);
  // Puts the body somewhere without testing the way there.
  void setPosition(const Vec3& position);
  const Vec3& position() const { return position_; }

  bool isGrounded() const { return flags_.below; }
  const CollisionFlags& collisionFlags() const { return flags_; }

  const CapsuleSettings& settings() const { return settings_; }
  void setSettings(const CapsuleSettings& settings);
  int layer() const { return layer_; }
  void setLayer(int layer);
  void setEnabled(bool enabled);
  bool enabled() const { return enabled_; }
  void setUser(void* user);
  // The capsule's own collider: triggers see it and rays hit it.
  ColliderId collider() const { return collider_; }

 private:
  struct Outcome {
    Vec3 centre;
    CollisionFlags flags;
    bool climbedSteep = false;
  };
  Outcome attempt(const Vec3& start, const Vec3& across, float up, float down, float lift) const;
  std::optional<CastHit> advance(Vec3& centre, const Vec3& motion, float& travelled) const;
  float rise(Vec3& centre, float distance) const;
  void slideAcross(Vec3& centre, Vec3 motion, float groundY, CollisionFlags& flags) const;
  void descend(Vec3& centre, float distance, float groundY, CollisionFlags& flags,
               bool& steep) const;
  void recover(Vec3& centre) const;
  bool walkable(const Vec3& normal) const;
  bool walkable(const CastHit& hit) const;
  bool standable(const CastHit& hit, float groundY) const;
  LayerMask mask() const { return world_.layers().mask(layer_); }
  float halfCylinder() const { return 0.5f * settings_.height - settings_.radius; }

  PhysicsWorld& world_;
  CapsuleSettings settings_;
  Vec3 position_;
  int layer_;
  bool enabled_ = true;
  CollisionFlags flags_;
  float minWalkableNormalY_ = 0;
  ColliderId collider_;
  mutable std::vector<PhysicsWorld::Penetration> penetrations_;  // kept, so a move allocates nothing
};

}  // namespace eng
