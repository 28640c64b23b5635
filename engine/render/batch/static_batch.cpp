/*
 * Merges submeshes into one mesh per combination of material, layer, shadow casting and floor
 * cell. The first piece of a combination creates its mesh and draw item, and later pieces are
 * appended to that mesh.
 */
#include "engine/render/batch/static_batch.h"

#include <cmath>

namespace eng {

void StaticBatch::add(const Mesh& mesh, int submesh, const Material* material, const Mat4& world, int layer, bool castShadows) {
  if (!material || submesh < 0 || submesh >= static_cast<int>(mesh.submeshes.size())) return;
  const Vec3 centre = mesh.bounds().transformed(world).center();
  const Key key{material, layer, castShadows, static_cast<int>(std::floor(centre.x / cellSize_)),
                static_cast<int>(std::floor(centre.z / cellSize_))};
  auto& merged = meshes_[key];
  if (!merged) {
    merged = std::make_unique<Mesh>("StaticBatch");
    // The item holds a raw pointer; the mesh is on the heap, owned by the map, so its address
    // stays put as more are added.
    items_.push_back({merged.get(), 0, material, Mat4(1), layer, castShadows});
  }
  // Only the wanted submesh goes in.
  Mesh part(mesh.name);
  part.vertices = mesh.vertices;
  part.submeshes = {mesh.submeshes[submesh]};
  merged->append(part, world, 0);
}

}  // namespace eng
