#pragma once
// The plain collider shapes a scene object can carry.
#include "engine/physics/collider.h"

#include <memory>

namespace eng {

// Each shape checks its own fields against what was built, which is all that a collider costs
// in the step before every query.
class BoxCollider : public Collider {
 public:
  Vec3 size{1};

 protected:
  std::vector<ColliderShape> shapes() const override { return {ColliderShape::box(size, center)}; }
  bool shapesOutdated() const override {
    return built().size() != 1 || built()[0].size != size || built()[0].center != center;
  }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  std::vector<ColliderShape> shapes() const override { return {ColliderShape::sphere(radius, center)}; }
  bool shapesOutdated() const override {
    return built().size() != 1 || built()[0].radius != radius || built()[0].center != center;
  }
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
  bool shapesOutdated() const override {
    return built().size() != 1 || built()[0].radius != radius || built()[0].height != height ||
           built()[0].center != center;
  }
};

class MeshCollider : public Collider {
 public:
  std::shared_ptr<TriangleMesh> mesh;

 protected:
  std::vector<ColliderShape> shapes() const override {
    return {ColliderShape::triangles(mesh, center)};
  }
  bool shapesOutdated() const override {
    return built().size() != 1 || built()[0].mesh != mesh || built()[0].center != center;
  }
};

}  // namespace eng
