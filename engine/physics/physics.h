#pragma once
// What the game's components ask of physics: rays, sphere overlaps, layer masks and taps.
// Every query first brings the colliders in step with their objects.
#include "engine/core/layers.h"
#include "engine/physics/physics_types.h"

#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

class World;
class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Every layer but "Ignore Raycast".
  static LayerMask defaultRaycastLayers();
  // Whether queries that do not say otherwise see trigger volumes; on by default.
  static bool queriesHitTriggers;

  static std::optional<RaycastHit> raycast(World& world, const Vec3& origin, const Vec3& direction,
                                           float maxDistance = kInfinity,
                                           LayerMask mask = defaultRaycastLayers());
  static std::optional<RaycastHit> raycast(World& world, const Vec3& origin, const Vec3& direction,
                                           float maxDistance, LayerMask mask, TriggerHits triggers);
  static std::vector<RaycastHit> raycastAll(World& world, const Vec3& origin, const Vec3& direction,
                                            float maxDistance = kInfinity,
                                            LayerMask mask = defaultRaycastLayers());
  static std::vector<Collider*> overlapSphere(World& world, const Vec3& center, float radius,
                                              LayerMask mask = kAllLayers);
  static std::vector<Collider*> overlapSphere(World& world, const Vec3& center, float radius,
                                              LayerMask mask, TriggerHits triggers);
  // Into `out` (cleared first), which keeps its storage: for callers that ask again and again.
  static void overlapSphere(World& world, const Vec3& center, float radius, LayerMask mask,
                            std::vector<Collider*>& out);

  static LayerMask layerMask(std::initializer_list<std::string_view> names) { return layers::mask(names); }
  static int layerIndex(std::string_view name) { return layers::index(name); }
  // Whether colliders on the two layers meet at all, for every query and the controllers.
  static void setLayerCollision(World& world, int a, int b, bool collide);

  // A finger on the screen: the first collider along the ray is told it was tapped.
  static std::optional<RaycastHit> tap(World& world, const Ray& ray, float maxDistance = kInfinity,
                                       LayerMask mask = defaultRaycastLayers());
};

}  // namespace eng
