#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/assets/material.h"
#include "engine/render/assets/mesh.h"
#include "engine/render/assets/model.h"

namespace eng {

// The named meshes, materials and textures scenes refer to, made or loaded on first use and
// kept: the standard shapes ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"), the
// props under content/meshes/*.mesh, the materials under content/materials/*.json and the
// procedural textures, and the models under content/models/*.glb. A name that cannot be found is reported once and gives a fallback
// (a cube, a plain grey material) so that a broken reference still shows something.
class RenderAssets {
 public:
  explicit RenderAssets(std::string contentDir);
  // The game's library, over the content folder the build points at.
  static RenderAssets& global();

  std::shared_ptr<Mesh> mesh(std::string_view name);
  std::shared_ptr<Material> material(std::string_view name);
  std::shared_ptr<Texture2D> texture(std::string_view name);
  // Null instead of the fallback, for callers that handle a missing asset themselves.
  std::shared_ptr<Mesh> findMesh(std::string_view name);
  std::shared_ptr<Material> findMaterial(std::string_view name);
  // Null when there is no such model or its file is refused (reported once, naming the file).
  std::shared_ptr<Model> findModel(std::string_view name);

  // A fresh lit material of one colour.
  static std::shared_ptr<Material> plain(const Color& c, std::string name = "Default");

 private:
  std::string dir_;
  std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes_;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
  std::map<std::string, std::shared_ptr<Model>, std::less<>> models_;
  std::shared_ptr<Mesh> fallbackMesh_;
  std::shared_ptr<Material> fallbackMaterial_;
};

}  // namespace eng
