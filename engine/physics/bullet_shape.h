#pragma once
// Internal to the physics module: turning our shape descriptions and maths types into
// Bullet's. Nothing outside engine/physics/*.cpp includes this.
#include "engine/physics/physics_types.h"

#include <btBulletCollisionCommon.h>

#include <memory>

namespace eng::bullet {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform transformAt(const Vec3& p) { return btTransform(btQuaternion::getIdentity(), toBt(p)); }

// A Bullet shape with whatever it keeps pointers into. Members are destroyed in reverse
// order, so the shape goes before the triangle arrays it reads.
struct Shape {
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::unique_ptr<btCollisionShape> shape;
  Vec3 offset{0};  // the shape's centre in the object's local space, scale applied
};

// The shape at the given object scale. A mesh with no usable triangles becomes an empty
// shape that touches nothing.
Shape buildShape(const ColliderShape& desc, const Vec3& scale);

// Bullet keeps the cylinder part of a capsule apart from its caps.
inline float capsuleCylinder(float radius, float height) {
  return height > 2 * radius ? height - 2 * radius : 0.f;
}

}  // namespace eng::bullet
