/*
 * Gathers the boxes, triangles and gates from which a navigation mesh can be built. The world's
 * colliders are filtered by state and layer; level geometry contributes its map directly, while
 * other colliders are read shape by shape from the physics service. Points are carried through
 * each collider's pose on the way. Without a physics service the result is empty.
 */
#include "engine/nav/nav_geometry_source.h"

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/level_geometry.h"
#include "engine/physics/physics_service.h"

namespace eng {
namespace {

Vec3 place(const Mat4& pose, const Vec3& p) { return Vec3(pose * Vec4(p, 1)); }

// A pose's rotation and scale, for boxes whose size scales along their own axes.
void split(const Mat4& pose, Quat& rotation, Vec3& scale) {
  // The lengths of the pose's columns are the scale, and dividing by them leaves a pure rotation.
  // No axis may therefore be scaled to zero.
  scale = Vec3(glm::length(Vec3(pose[0])), glm::length(Vec3(pose[1])), glm::length(Vec3(pose[2])));
  const glm::mat3 r{Vec3(pose[0]) / scale.x, Vec3(pose[1]) / scale.y, Vec3(pose[2]) / scale.z};
  rotation = glm::quat_cast(r);
}

void addBox(NavGeometry& g, const Mat4& pose, const Vec3& center, const Vec3& size) {
  Quat rotation;
  Vec3 scale;
  split(pose, rotation, scale);
  g.addBox(place(pose, center), size * scale, rotation);
}

}  // namespace

void addLevelMap(NavGeometry& geometry, const LevelMap& map, const Mat4& pose) {
  // Ceilings are left out, so they become neither ground nor obstacle.
  for (const LevelBox& box : map.boxes)
    if (box.kind != SurfaceKind::Ceiling) addBox(geometry, pose, box.center, box.size);
  for (const LevelTriangle& t : map.triangles) geometry.addTriangle(place(pose, t.a), place(pose, t.b), place(pose, t.c));
  // Every doorway is a gate that its door shuts while it is closed.
  for (const LevelMarker& m : map.markers)
    if (m.doorway)
      geometry.addGate(place(pose, m.position + Vec3(0, map.doorHeight * 0.5f, 0)),
                       Vec3(map.cellSize, map.doorHeight, map.cellSize));
}

NavGeometry collectNavGeometry(const World& world, LayerMask layers) {
  NavGeometry g;
  auto* physics = world.findService<PhysicsService>();
  if (!physics) return g;
  const PhysicsWorld& shapes = physics->physics();
  for (const Collider* c : world.findComponents<Collider>()) {
    if (!c->isActiveAndEnabled() || c->isTrigger || !(layers & layerBit(c->object().layer()))) continue;
    // Characters move about; including them would build an obstacle into the mesh wherever they
    // happen to stand.
    if (dynamic_cast<const CharacterController*>(c)) continue;
    const Mat4& pose = c->transform().localToWorld();
    if (const auto* level = dynamic_cast<const LevelGeometry*>(c)) {
      if (level->level()) addLevelMap(g, *level->level(), pose * glm::translate(Mat4(1), level->center));
      // Skips the shape loop even when no map is loaded, so a level is never added a second time
      // through its collider shapes.
      continue;
    }
    for (ColliderId id : c->colliderIds()) {
      const ColliderShape* shape = shapes.shape(id);
      if (!shape) continue;
      switch (shape->kind) {
        case ShapeKind::Box: addBox(g, pose, shape->center, shape->size); break;
        // Round shapes are stood in for by boxes: a sphere of radius 0.5 becomes a cube of side 1.
        case ShapeKind::Sphere: addBox(g, pose, shape->center, Vec3(2 * shape->radius)); break;
        case ShapeKind::Capsule:
          addBox(g, pose, shape->center, Vec3(2 * shape->radius, shape->height, 2 * shape->radius));
          break;
        case ShapeKind::Mesh:
          if (!shape->mesh) break;
          // Leftover indices that don't fill a triangle are ignored: eight indices give two
          // triangles.
          for (size_t i = 0; i + 2 < shape->mesh->indices.size(); i += 3) {
            const auto& v = shape->mesh->vertices;
            const auto& ix = shape->mesh->indices;
            g.addTriangle(place(pose, v[ix[i]] + shape->center), place(pose, v[ix[i + 1]] + shape->center),
                          place(pose, v[ix[i + 2]] + shape->center));
          }
          break;
      }
    }
  }
  return g;
}

}  // namespace eng
