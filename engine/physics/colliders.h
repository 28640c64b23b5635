#pragma once
// The plain collider shapes a scene object can carry.
#include "engine/physics/collider.h"

#include <memory>

namespace eng {

class BoxCollider : public Collider {
 public:
  Vec3 size{1};

 protected:
  std::vector<ColliderShape> shapes() const override { return {ColliderShape::box(size, center)}; }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  std::vector<ColliderShape> shapes() const override { return {ColliderShape::sphere(radius, center)}; }
};

// Upright along the object's y axis.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;

 protected:
  std::vector<ColliderShape> shapes() const override {
    return {ColliderShape::capsule(radius, height, center)};
  }
};

class MeshCollider : public Collider {
 public:
  std::shared_ptr<TriangleMesh> mesh;

 protected:
  std::vector<ColliderShape> shapes() const override {
    return {ColliderShape::triangles(mesh, center)};
  }
};

}  // namespace eng
