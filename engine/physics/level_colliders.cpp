#include "engine/physics/level_colliders.h"

namespace eng {

std::vector<ColliderId> addLevelColliders(PhysicsWorld& world, const LevelMap& map,
                                          ColliderSettings settings) {
  settings.isStatic = true;
  settings.trigger = false;
  std::vector<ColliderId> ids;
  ids.reserve(map.boxes.size() + 1);
  for (const LevelBox& box : map.boxes)
    ids.push_back(world.add(ColliderShape::box(box.size, box.center), settings));
  if (!map.triangles.empty()) {
    auto mesh = std::make_shared<TriangleMesh>();
    for (const LevelTriangle& t : map.triangles) {
      for (const Vec3& p : {t.a, t.b, t.c}) {
        mesh->indices.push_back(std::uint32_t(mesh->vertices.size()));
        mesh->vertices.push_back(p);
      }
    }
    ids.push_back(world.add(ColliderShape::triangles(std::move(mesh)), settings));
  }
  return ids;
}

}  // namespace eng
