/*
 * Turns a loaded glTF document into a Model. makeModel reads the skeleton, then walks the nodes
 * and has addPrimitive merge each primitive into one mesh. The list `used` is shared across those
 * calls and grows in step with the submeshes and the materials. A failing step leaves its reason
 * in `error` and the half-built model is dropped.
 */
#include "engine/render/assets/model.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include <glm/gtx/matrix_decompose.hpp>

#include "engine/scene/gltf_document.h"

namespace eng {

namespace {

// glTF keeps colour factors linear; our materials hold them as they are seen.
float toSeen(float linear) {
  // The sRGB curve: linear 0.5 becomes about 0.735, and 0.001, on the straight part near black,
  // becomes 0.0129.
  return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
}

// A negative index means the primitive names no material and gets a plain one; any other must lie
// within doc.materials.
std::shared_ptr<Material> materialOf(const GltfDocument& doc, int index) {
  auto m = std::make_shared<Material>("model");
  if (index < 0) return m;
  const GltfMaterial& g = doc.materials[index];
  m->name = g.name.empty() ? "model" : g.name;
  // Alpha is coverage, not light, so it skips the curve.
  m->color = Color(toSeen(g.baseColor.r), toSeen(g.baseColor.g), toSeen(g.baseColor.b), g.baseColor.a);
  m->smoothness = std::clamp(1 - g.roughness, 0.f, 1.f);
  m->doubleSided = g.doubleSided;
  if (g.baseColorImage >= 0) m->mainTexture = doc.images[g.baseColorImage];
  if (g.emissive.r + g.emissive.g + g.emissive.b > 0) {
    m->emissionColor = Color(toSeen(g.emissive.r), toSeen(g.emissive.g), toSeen(g.emissive.b), 1);
    m->enableKeyword(Material::kEmissionKeyword);
  }
  if (g.blend) m->makeTransparent();
  return m;
}

// Adds one primitive's triangles to the submesh of its material, placed by `place`.
void addPrimitive(Model& model, const GltfDocument& doc, const GltfPrimitive& p, const Mat4& place, std::vector<int>& used) {
  // If the search finds nothing, `sub` is already the index the new submesh will get. Materials 4,
  // -1, 4 land in submeshes 0, 1, 0.
  int sub = 0;
  while (sub < static_cast<int>(used.size()) && used[sub] != p.material) ++sub;
  if (sub == static_cast<int>(used.size())) {
    used.push_back(p.material);
    model.materials.push_back(materialOf(doc, p.material));
    model.mesh->submeshes.resize(used.size());
  }
  Mesh& mesh = *model.mesh;
  // A primitive's indices count from its own first vertex, so they are shifted by the vertices
  // already merged: after 24 of them, index 3 becomes 27.
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  const glm::mat3 turn = normalMatrix(place);
  for (size_t i = 0; i < p.positions.size(); ++i) {
    Vertex v;
    v.position = Vec3(place * Vec4(p.positions[i], 1));
    if (!p.normals.empty()) v.normal = glm::normalize(turn * p.normals[i]);
    if (!p.uvs.empty()) v.uv = p.uvs[i];
    mesh.vertices.push_back(v);
    if (!p.joints.empty()) {
      // Negative weights are dropped and the rest scaled to sum to 1: (2, 1, 1, 0) becomes (0.5,
      // 0.25, 0.25, 0). With no weight left, the vertex follows its first joint entirely, which
      // avoids dividing by zero.
      Vec4 w = glm::max(p.weights[i], Vec4(0));
      const float sum = w.x + w.y + w.z + w.w;
      mesh.skin.push_back({p.joints[i], sum > 0 ? w / sum : Vec4(1, 0, 0, 0)});
    }
  }
  auto& idx = mesh.submeshes[sub];
  for (uint32_t i : p.indices) idx.push_back(base + i);
}

// Takes two passes because a joint may be listed before its parent: all slots must be known before
// parents are looked up. Joints keep the skin's order, since the vertex weights refer to them by
// that index.
bool readSkeleton(const GltfDocument& doc, const GltfSkin& skin, Skeleton& out, std::string& error) {
  std::vector<int> slot(doc.nodes.size(), -1);  // node -> joint index in the skin
  for (size_t i = 0; i < skin.joints.size(); ++i) {
    if (slot[skin.joints[i]] >= 0) {
      error = fmt::format("joint \"{}\" is in the skin twice", doc.nodes[skin.joints[i]].name);
      return false;
    }
    slot[skin.joints[i]] = static_cast<int>(i);
  }
  for (size_t i = 0; i < skin.joints.size(); ++i) {
    const GltfNode& n = doc.nodes[skin.joints[i]];
    Skeleton::Joint j;
    j.name = n.name;
    j.inverseBind = skin.inverseBind[i];
    // A parent node outside the skin has slot -1, so its child becomes a root here too.
    j.parent = n.parent >= 0 ? slot[n.parent] : -1;
    if (j.parent < 0) {
      // A top joint stands where the file's tree puts it, whatever holds it there.
      glm::vec3 skew;
      glm::vec4 perspective;
      // Fails on a matrix without an inverse, such as one scaled to zero along an axis. Skew and
      // perspective are required outputs that the joint does not keep.
      if (!glm::decompose(doc.worldOf(skin.joints[i]), j.scale, j.rotation, j.position, skew, perspective)) {
        error = fmt::format("joint \"{}\" cannot be placed", n.name);
        return false;
      }
    } else {
      j.position = n.translation;
      j.rotation = n.rotation;
      j.scale = n.scale;
    }
    out.joints.push_back(std::move(j));
  }
  return true;
}

}  // namespace

std::string Skeleton::pathOf(int joint) const {
  std::string path;
  // Climbs from the joint to its root, putting each name in front; a negative joint gives an empty
  // path.
  for (int j = joint; j >= 0; j = joints[j].parent) path = path.empty() ? joints[j].name : joints[j].name + "/" + path;
  return path;
}

std::shared_ptr<Model> makeModel(const GltfDocument& doc, std::string name, std::string& error) {
  auto model = std::make_shared<Model>();
  model->name = name;
  model->mesh = std::make_shared<Mesh>(std::move(name));
  model->mesh->submeshes.clear();
  if (doc.skins.size() > 1) {
    error = fmt::format("{} skins, a model has at most one", doc.skins.size());
    return nullptr;
  }
  const bool skinned = !doc.skins.empty();
  if (skinned && !readSkeleton(doc, doc.skins[0], model->skeleton, error)) return nullptr;
  std::vector<int> used;  // the file's material of each submesh
  for (size_t n = 0; n < doc.nodes.size(); ++n) {
    const GltfNode& node = doc.nodes[n];
    if (node.mesh < 0) continue;
    const GltfMesh& mesh = doc.meshes[node.mesh];
    for (const GltfPrimitive& p : mesh.primitives) {
      // Refuses a mix in either direction, so that mesh.skin is either empty or has exactly one
      // entry per vertex.
      if (skinned != !p.joints.empty() || (skinned && node.skin != 0)) {
        error = fmt::format("mesh \"{}\": a skinned model's meshes all bend with its one skin", mesh.name);
        return nullptr;
      }
      // The bones place a skinned mesh, so the node's own placement is not applied to it.
      addPrimitive(*model, doc, p, skinned ? Mat4(1) : doc.worldOf(static_cast<int>(n)), used);
    }
  }
  if (model->mesh->vertices.empty()) {
    error = "holds no mesh";
    return nullptr;
  }
  // Runs on the normalised weights, so the first joint of a vertex that had no weight is checked
  // as well. An out-of-range joint with zero weight is let through, as it moves nothing.
  for (const SkinWeights& w : model->mesh->skin)
    for (int c = 0; c < 4; ++c)
      if (w.weights[c] > 0 && w.joints[c] >= model->skeleton.joints.size()) {
        error = fmt::format("a vertex bends with joint {} of a skin of {}", w.joints[c], model->skeleton.joints.size());
        return nullptr;
      }
  // A limb may swing out to about its length; half a metre covers a person's reach.
  if (skinned) model->mesh->boundsPadding = 0.5f;
  model->mesh->changed();
  return model;
}

}  // namespace eng
