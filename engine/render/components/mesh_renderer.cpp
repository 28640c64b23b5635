/*
 * Fills in a renderer's missing mesh and materials from its model, keeps it listed with the render
 * service while it is enabled, and reports changes in its visibility.
 */
#include "engine/render/components/mesh_renderer.h"

#include "engine/core/world.h"
#include "engine/render/render_service.h"
#include "engine/scene/registry.h"

namespace eng {

ENG_COMPONENT(MeshRenderer) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("materials", &MeshRenderer::materials);
  t.field("model", &MeshRenderer::model);
  t.field("castShadows", &MeshRenderer::castShadows);
}

void MeshRenderer::onCreate() {
  if (!model) return;
  if (!mesh) mesh = model->mesh;
  if (materials.empty()) materials = model->materials;
}

void MeshRenderer::onEnable() { world().service<RenderService>().add(*this); }

void MeshRenderer::onDisable() {
  world().service<RenderService>().remove(*this);
  setVisible(false);
}

Material* MeshRenderer::material() {
  if (materials.empty()) materials.push_back(std::make_shared<Material>());
  // The copy replaces only this list's pointer, so other renderers keep the shared material. Later
  // calls return the same copy.
  if (!instanced_) {
    materials.front() = std::make_shared<Material>(*materials.front());
    instanced_ = true;
  }
  return materials.front().get();
}

void MeshRenderer::setVisible(bool v) {
  if (v == visible_) return;
  // The flag changes before the callback runs, so isVisible() already gives the new answer inside
  // it.
  visible_ = v;
  if (onVisibilityChanged) onVisibilityChanged(v);
}

}  // namespace eng
