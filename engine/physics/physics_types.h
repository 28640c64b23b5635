#pragma once
// Plain values that pass in and out of the physics world. Nothing here knows Bullet, so the
// game's components can use them without seeing the backend.
#include "engine/core/math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

inline constexpr int kLayerCount = 32;

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask kNoLayers = 0;
// A layer outside 0..31 selects nothing.
constexpr LayerMask layerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? LayerMask(1) << layer : kNoLayers;
}

// Names a collider of one PhysicsWorld. The generation makes a handle to a removed collider
// stale instead of letting it reach whatever took its slot.
struct ColliderId {
  std::uint32_t index = 0xFFFFFFFFu;
  std::uint32_t generation = 0;
  bool valid() const { return index != 0xFFFFFFFFu; }
  friend bool operator==(const ColliderId&, const ColliderId&) = default;
  friend auto operator<=>(const ColliderId&, const ColliderId&) = default;
};

// Whether a query sees trigger volumes.
enum class TriggerHits { Ignore, Collide };

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// Three indices per triangle into `vertices`.
struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
  std::size_t triangleCount() const { return indices.size() / 3; }
};

// A collider's shape in its object's local space. `center` offsets it from the object's
// origin; sizes are multiplied by the object's scale when the pose is set.
struct ColliderShape {
  ShapeKind kind = ShapeKind::Box;
  Vec3 center{0};
  Vec3 size{1};         // box: full size on each axis
  float radius = 0.5f;  // sphere and capsule
  float height = 2.f;   // capsule: total height along local y, both caps included
  std::shared_ptr<const TriangleMesh> mesh;

  static ColliderShape box(const Vec3& size, const Vec3& center = Vec3(0));
  static ColliderShape sphere(float radius, const Vec3& center = Vec3(0));
  static ColliderShape capsule(float radius, float height, const Vec3& center = Vec3(0));
  static ColliderShape triangles(std::shared_ptr<const TriangleMesh> mesh,
                                 const Vec3& center = Vec3(0));
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

struct ColliderSettings {
  int layer = 0;
  bool trigger = false;
  bool enabled = true;
  // Two static colliders never report trigger events to each other: a trigger zone that
  // overlaps a wall is not "entered" by the wall.
  bool isStatic = false;
  void* user = nullptr;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
};

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
};

// What a ray or a shape cast hit. `distance` is along the cast from its origin.
struct CastHit {
  ColliderId collider;
  void* user = nullptr;
  float distance = 0;
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
};

// An axis-aligned box in world space.
struct Bounds {
  Vec3 min{0};
  Vec3 max{0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  bool contains(const Vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
           p.z <= max.z;
  }
};

enum class TriggerPhase { Enter, Stay, Exit };

// One trigger pair's news. When both colliders are triggers, `trigger` is the one created
// first. The user pointers are those the colliders carried when the event was made.
struct TriggerEvent {
  TriggerPhase phase = TriggerPhase::Enter;
  ColliderId trigger;
  ColliderId other;
  void* triggerUser = nullptr;
  void* otherUser = nullptr;
};

}  // namespace eng
