/*
 * Turns a level map into collider shapes and adds them to a physics world, one id per shape in the
 * same order. Boxes come first, and the single mesh last if the map has triangles.
 */
#include "engine/physics/level_colliders.h"

namespace eng {

std::vector<ColliderShape> levelShapes(const LevelMap& map, const Vec3& offset) {
  std::vector<ColliderShape> shapes;
  shapes.reserve(map.boxes.size() + 1);
  for (const LevelBox& box : map.boxes) shapes.push_back(ColliderShape::box(box.size, box.center + offset));
  if (map.triangles.empty()) return shapes;
  auto mesh = std::make_shared<TriangleMesh>();
  for (const LevelTriangle& t : map.triangles) {
    // Corners are not shared between triangles: triangle n, from 0, takes indices 3n to 3n + 2.
    for (const Vec3& p : {t.a, t.b, t.c}) {
      mesh->indices.push_back(std::uint32_t(mesh->vertices.size()));
      mesh->vertices.push_back(p);
    }
  }
  shapes.push_back(ColliderShape::triangles(std::move(mesh), offset));
  return shapes;
}

std::vector<ColliderId> addLevelColliders(PhysicsWorld& world, const LevelMap& map,
                                          ColliderSettings settings) {
  settings.isStatic = true;
  settings.trigger = false;
  std::vector<ColliderId> ids;
  for (const ColliderShape& shape : levelShapes(map)) ids.push_back(world.add(shape, settings));
  return ids;
}

}  // namespace eng
