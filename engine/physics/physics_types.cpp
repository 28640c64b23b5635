/*
 * Builds ColliderShape values of each kind, setting the fields that kind uses and leaving the
 * others at their defaults, so that leftovers from another kind cannot upset a comparison of two
 * shapes.
 */
#include "engine/physics/physics_types.h"

namespace eng {

ColliderShape ColliderShape::box(const Vec3& size, const Vec3& center) {
  ColliderShape s;
  s.kind = ShapeKind::Box;
  s.size = size;
  s.center = center;
  return s;
}

ColliderShape ColliderShape::sphere(float radius, const Vec3& center) {
  ColliderShape s;
  s.kind = ShapeKind::Sphere;
  s.radius = radius;
  s.center = center;
  return s;
}

ColliderShape ColliderShape::capsule(float radius, float height, const Vec3& center) {
  ColliderShape s;
  s.kind = ShapeKind::Capsule;
  s.radius = radius;
  s.height = height;
  s.center = center;
  return s;
}

ColliderShape ColliderShape::triangles(std::shared_ptr<const TriangleMesh> mesh,
                                       const Vec3& center) {
  ColliderShape s;
  s.kind = ShapeKind::Mesh;
  // Equality compares this pointer, not the triangles, so equal meshes held separately make
  // different shapes.
  s.mesh = std::move(mesh);
  s.center = center;
  return s;
}

}  // namespace eng
