#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/assets/bounding_box.h"

namespace eng {

struct Vertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0};
};

// Which bones of a skeleton move a vertex, and how much each (the weights add up to 1).
struct SkinWeights {
  glm::u8vec4 joints{0};
  Vec4 weights{1, 0, 0, 0};
};

// Triangles on the CPU, split into submeshes that each take one material of a renderer.
// Whoever changes the vertices or indices calls changed(), so that the bounds are recomputed
// and the renderer uploads the mesh again.
class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh");
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::vector<uint32_t>> submeshes{1};
  // One per vertex for a mesh that bones bend; empty for a rigid one.
  std::vector<SkinWeights> skin;
  // How far beyond its vertices the bounds reach: a bent mesh leaves the shape it was made in.
  float boundsPadding = 0;

  void changed();
  // Identifies this mesh for GPU caches; never reused, unlike an address.
  uint64_t serial() const { return serial_; }
  uint64_t version() const { return version_; }
  const BoundingBox& bounds() const { return bounds_; }
  int triangleCount() const;

  // Adds another mesh's triangles, moved by `transform`, to one submesh of this one.
  void append(const Mesh& part, const Mat4& transform, int submesh = 0);

  // The standard shapes, centred on the origin. A box's texture coordinates span each face
  // once, or with `uvPerUnit` > 0 repeat that many times per unit of length, so that walls
  // of any size keep the same texel density.
  static Mesh box(const Vec3& size = Vec3(1), float uvPerUnit = 0);
  // 10 x 10 units on the xz plane, facing up.
  static Mesh plane(float size = 10, float uvPerUnit = 0);
  // 1 x 1 on the xy plane, facing -z (towards a camera that looks along +z).
  static Mesh quad();
  static Mesh sphere(float radius = 0.5f, int rings = 16, int segments = 24);
  // Along y: total height 2, radius 0.5 by default.
  static Mesh capsule(float radius = 0.5f, float height = 2, int segments = 24);
  static Mesh cylinder(float radius = 0.5f, float height = 2, int segments = 24);
  // An open cone from its tip at the origin to its base `length` along +z, as a beam of light
  // spreads: u runs around it, v from the tip (0) to the base (1).
  static Mesh cone(float radius = 0.5f, float length = 1, int segments = 24);
  // Every three points make a triangle, counter-clockwise seen from its front; the normals
  // are flat and the texture coordinates are projected on the triangle's dominant plane.
  static Mesh fromTriangles(const std::vector<Vec3>& corners, std::string name = "Mesh");

 private:
  uint64_t serial_;
  uint64_t version_ = 1;
  BoundingBox bounds_;
};

}  // namespace eng
