/*
 * Turns a collider description and an object scale into a Bullet shape plus the offset of its
 * centre. Boxes, spheres and capsules take the absolute scale and sizes kept above zero, while the
 * offset and the mesh triangles take the signed scale, so mirroring moves the centre and flips a
 * mesh. A mesh is checked first, because Bullet reads its arrays through bare pointers.
 */
#include "engine/physics/bullet_shape.h"

#include "engine/core/log.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

namespace eng::bullet {
namespace {

// Bullet's default margin, kept inside small boxes so their corners stay where we put them.
constexpr float kBoxMargin = 0.04f;
constexpr float kMinExtent = 1e-4f;

// A flat or mirrored size still gives a solid: 0 becomes 0.0001 and -0.5 becomes 0.5.
float positive(float v) { return std::max(std::abs(v), kMinExtent); }

std::unique_ptr<btCollisionShape> boxShape(const Vec3& half) {
  auto box = std::make_unique<btBoxShape>(toBt(half));
  // A box 0.02 thick has a half extent of 0.01, so its margin drops to 0.005.
  box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
  return box;
}

// Null and empty meshes are refused silently; malformed ones are logged.
bool meshIsUsable(const TriangleMesh* mesh) {
  if (!mesh || mesh->triangleCount() == 0) return false;
  if (mesh->indices.size() % 3 != 0) {
    log::error(fmt::format("mesh collider: {} indices is not a whole number of triangles",
                           mesh->indices.size()));
    return false;
  }
  const auto count = mesh->vertices.size();
  if (std::any_of(mesh->indices.begin(), mesh->indices.end(),
                  [count](std::uint32_t i) { return i >= count; })) {
    log::error(fmt::format("mesh collider: an index points past its {} vertices", count));
    return false;
  }
  return true;
}

}  // namespace

Shape buildShape(const ColliderShape& desc, const Vec3& scaleIn) {
  const Vec3 scale = glm::abs(scaleIn);
  Shape out;
  out.offset = desc.center * scaleIn;
  switch (desc.kind) {
    case ShapeKind::Box: {
      const Vec3 half = 0.5f * desc.size * scale;
      out.shape = boxShape({positive(half.x), positive(half.y), positive(half.z)});
      break;
    }
    case ShapeKind::Sphere:
      out.shape = std::make_unique<btSphereShape>(
          positive(desc.radius * std::max({scale.x, scale.y, scale.z})));
      break;
    case ShapeKind::Capsule: {
      // Height 2 and radius 0.5 at scale (1, 2, 3) give radius 1.5 and height 4, which leaves a
      // cylinder of 1.
      const float radius = positive(desc.radius * std::max(scale.x, scale.z));
      const float height = positive(desc.height * scale.y);
      out.shape = std::make_unique<btCapsuleShape>(radius, capsuleCylinder(radius, height));
      break;
    }
    case ShapeKind::Mesh: {
      const TriangleMesh* mesh = desc.mesh.get();
      if (!meshIsUsable(mesh)) {
        out.shape = std::make_unique<btEmptyShape>();
        break;
      }
      btIndexedMesh part;
      part.m_numTriangles = int(mesh->triangleCount());
      // Only pointers are stored here: the mesh must outlive the shape, and its vectors must not
      // reallocate meanwhile.
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
      part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
      part.m_numVertices = int(mesh->vertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
      part.m_vertexStride = sizeof(Vec3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      out.triangles = std::make_unique<btTriangleIndexVertexArray>();
      out.triangles->addIndexedMesh(part, PHY_INTEGER);
      // The scaling has to be set before the shape is made, whose constructor builds its tree from
      // the scaled triangles.
      out.triangles->setScaling(toBt(scaleIn));
      auto shape = std::make_unique<btBvhTriangleMeshShape>(out.triangles.get(), true);
      shape->setMargin(0);
      out.shape = std::move(shape);
      break;
    }
  }
  return out;
}

}  // namespace eng::bullet
