#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/assets/material.h"
#include "engine/render/assets/mesh.h"
#include "engine/render/assets/model.h"

namespace eng {

// Draws a mesh with one material per submesh (the last one serves the rest).
class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;
  // A model from content/models gives the mesh and the materials that are not given.
  std::shared_ptr<Model> model;
  bool castShadows = true;

  // The renderer's own copy of its first material, made on first use, so that changing it
  // changes only this renderer. The copy belongs to the renderer.
  Material* material();
  Material* sharedMaterial() const { return materials.empty() ? nullptr : materials.front().get(); }

  // Whether any camera saw it in the last frame drawn.
  bool isVisible() const { return visible_; }
  // Called when it comes into some camera's view (true) and when no camera sees it any more.
  std::function<void(bool visible)> onVisibilityChanged;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  // The bones that bend the mesh as it is drawn this frame, or null for a rigid mesh.
  virtual const std::vector<Mat4>* pose() { return nullptr; }

 private:
  friend class RenderService;
  void setVisible(bool v);
  bool visible_ = false;
  bool seen_ = false;
  bool instanced_ = false;
};

}  // namespace eng
