/*
 * Looks assets up by name and keeps what it finds. Each lookup tries its map first, then builds or
 * loads the asset and stores the result, even a null one. The mesh and material getters wrap the
 * find methods and swap null for a shared fallback. Loading a material calls back into texture(),
 * so materials naming the same texture share it.
 */
#include "engine/render/assets/render_assets.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/render/assets/material_file.h"
#include "engine/render/assets/mesh_file.h"
#include "engine/render/assets/procedural_textures.h"
#include "engine/scene/gltf_document.h"

namespace eng {
namespace {

// Builds a new mesh on each call; findMesh keeps the result, so that users of a name share one.
std::shared_ptr<Mesh> standardShape(std::string_view name) {
  if (name == "Cube") return std::make_shared<Mesh>(Mesh::box());
  if (name == "Sphere") return std::make_shared<Mesh>(Mesh::sphere());
  if (name == "Capsule") return std::make_shared<Mesh>(Mesh::capsule());
  if (name == "Cylinder") return std::make_shared<Mesh>(Mesh::cylinder());
  if (name == "Cone") return std::make_shared<Mesh>(Mesh::cone());
  if (name == "Plane") return std::make_shared<Mesh>(Mesh::plane());
  if (name == "Quad") return std::make_shared<Mesh>(Mesh::quad());
  return nullptr;
}

}  // namespace

RenderAssets::RenderAssets(std::string contentDir) : dir_(std::move(contentDir)) {}

RenderAssets& RenderAssets::global() {
  // Never destroyed: renderers may still hold its meshes while the program ends.
  static RenderAssets* assets = new RenderAssets(contentDir());
  return *assets;
}

std::shared_ptr<Material> RenderAssets::plain(const Color& c, std::string name) {
  auto m = std::make_shared<Material>(std::move(name));
  m->color = c;
  return m;
}

// Standard shapes come first, so a file called Cube.mesh would not be read.
std::shared_ptr<Mesh> RenderAssets::findMesh(std::string_view name) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  std::shared_ptr<Mesh> m = standardShape(name);
  if (!m && isContentName(name)) {
    const auto file = std::filesystem::path(dir_) / "meshes" / (std::string(name) + ".mesh");
    if (std::filesystem::exists(file)) m = loadMeshFile(file);
  }
  // A null is stored too: later lookups return it at once, without another error or another look
  // at the disk. A file added after that is not noticed by this object.
  meshes_.emplace(std::string(name), m);
  if (!m) log::error("No mesh named \"" + std::string(name) + "\"");
  return m;
}

std::shared_ptr<Mesh> RenderAssets::mesh(std::string_view name) {
  if (auto m = findMesh(name)) return m;
  // The fallback stays out of meshes_, so findMesh still answers null for a name that mesh() has
  // covered with the box.
  if (!fallbackMesh_) fallbackMesh_ = std::make_shared<Mesh>(Mesh::box());
  return fallbackMesh_;
}

std::shared_ptr<Material> RenderAssets::findMaterial(std::string_view name) {
  if (auto it = materials_.find(name); it != materials_.end()) return it->second;
  std::shared_ptr<Material> m;
  if (isContentName(name)) {
    const auto file = std::filesystem::path(dir_) / "materials" / (std::string(name) + ".json");
    if (std::filesystem::exists(file)) m = loadMaterialFile(file, [this](std::string_view t) { return texture(t); });
  }
  materials_.emplace(std::string(name), m);
  if (!m) log::error("No material named \"" + std::string(name) + "\"");
  return m;
}

std::shared_ptr<Material> RenderAssets::material(std::string_view name) {
  if (auto m = findMaterial(name)) return m;
  // One grey material stands in for every missing name, so changing it through one user changes it
  // for the others.
  if (!fallbackMaterial_) fallbackMaterial_ = plain(Color(0.5f, 0.5f, 0.5f), "Fallback");
  return fallbackMaterial_;
}

std::shared_ptr<Model> RenderAssets::findModel(std::string_view name) {
  if (auto it = models_.find(name); it != models_.end()) return it->second;
  std::shared_ptr<Model> m;
  // Only a document that makeModel refuses is logged here; when gltf::find gives none, null is
  // stored without a message from this method.
  if (auto doc = gltf::find(name)) {
    std::string error;
    m = makeModel(*doc, std::string(name), error);
    if (!m) log::error(fmt::format("Model \"{}\" ({}): {}", name, gltf::pathOf(name), error));
  }
  models_.emplace(std::string(name), m);
  return m;
}

// Has no fallback, unlike mesh() and material(): an unknown name gives null, which callers must
// handle.
std::shared_ptr<Texture2D> RenderAssets::texture(std::string_view name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  auto t = makeProceduralTexture(name);
  if (!t) log::error("No texture named \"" + std::string(name) + "\"");
  textures_.emplace(std::string(name), t);
  return t;
}

}  // namespace eng
