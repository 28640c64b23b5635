/*
 * Hides a list of objects at start and reveals them while a UV light reaches them. Startup turns
 * each usable object into a record holding its material and original colour; without a light or a
 * list it builds none, and the frame loop has nothing to do. Each frame then tests every active
 * record against the light and writes opacity, tint and emission straight to the material.
 */
#include "world/VerySimpleUVController.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/assets/material.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(VerySimpleUVController) {
  t.field("uvReactiveObjects", &VerySimpleUVController::uvReactiveObjects);
  t.field("uvLight", &VerySimpleUVController::uvLight);
  t.field("detectionAngle", &VerySimpleUVController::detectionAngle);
  t.field("maxDistance", &VerySimpleUVController::maxDistance);
  t.field("uvVisibleColor", &VerySimpleUVController::uvVisibleColor);
  t.field("emissionIntensity", &VerySimpleUVController::emissionIntensity);
  t.field("invisibleAlpha", &VerySimpleUVController::invisibleAlpha);
  t.field("transitionSpeed", &VerySimpleUVController::transitionSpeed);
}

void VerySimpleUVController::onStart() {
  if (uvReactiveObjects.empty()) return log::error("No se han asignado objetos reactivos a UV");
  if (!uvLight) return log::error("No se ha asignado una luz UV");
  for (const Ref<SceneObject>& o : uvReactiveObjects) {
    if (!o) continue;
    MeshRenderer* renderer = o->getComponent<MeshRenderer>();
    if (!renderer) {
      log::warning("El objeto " + o->name() + " no tiene un componente Renderer");
      continue;
    }
    Material* m = renderer->material();
    if (!m) {
      log::warning("El objeto " + o->name() + " no tiene material");
      continue;
    }
    // The original colour must be saved before the lines below overwrite it, since unlit frames
    // restore its RGB from here.
    Record r{o, renderer, m, m->color, invisibleAlpha, false};
    m->makeTransparent();
    m->color = Color(r.original.r, r.original.g, r.original.b, invisibleAlpha);
    m->disableKeyword(Material::kEmissionKeyword);
    m->emissionColor = Color(0, 0, 0, 1);
    records_.push_back(r);
  }
  log::info("VerySimpleUVController inicializado correctamente con " + std::to_string(records_.size()) + " objetos");
}

bool VerySimpleUVController::lightPointsAt(const Vec3& position) const {
  const Vec3 from = uvLight->transform().position();
  const Vec3 to = position - from;
  const float distance = glm::length(to);
  if (distance > maxDistance || distance > uvLight->range) return false;
  // At zero distance there is no direction to divide out, so the object counts as lit.
  if (distance <= 0) return true;
  // Rounding can push the dot product just past 1, where acos gives NaN; the clamp prevents that.
  const float angle = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(uvLight->transform().forward()), to / distance), -1.f, 1.f)));
  // The spot angle spans the whole cone, hence the half: a 60 degree spot limits this to 30, even
  // with detectionAngle at 45.
  return angle < detectionAngle && angle < uvLight->spotAngle / 2;
}

void VerySimpleUVController::onFrame() {
  if (!uvLight) return;
  const bool on = uvLight->object().activeInHierarchy() && uvLight->enabled();
  // Clamping stops long frames overshooting: at speed 5, 0.02 s gives 0.1, and 0.2 s or more gives
  // 1.
  const float step = clamp01(world().time().delta() * transitionSpeed);
  for (Record& r : records_) {
    if (!r.object || !r.renderer || !r.object->activeInHierarchy()) continue;
    const bool lit = on && lightPointsAt(r.object->transform().position());
    // Covers a fraction of the remaining gap, so the fade slows near its target: with step 0.1,
    // alpha goes 0, 0.1, 0.19. Tint and emission switch at once.
    r.alpha += ((lit ? 1.f : invisibleAlpha) - r.alpha) * step;
    const Color& rgb = lit ? uvVisibleColor : r.original;
    r.material->color = Color(rgb.r, rgb.g, rgb.b, r.alpha);
    r.material->setKeyword(Material::kEmissionKeyword, lit);
    r.material->emissionColor = lit ? Color(uvVisibleColor.r * emissionIntensity, uvVisibleColor.g * emissionIntensity, uvVisibleColor.b * emissionIntensity,
                                             uvVisibleColor.a * emissionIntensity)
                                       : Color(0, 0, 0, 1);
    // Past this point only changes of state continue, so the log gets one line per switch, not per
    // frame.
    if (lit == r.visible) continue;
    r.visible = lit;
    if (on) log::info("Objeto UV " + r.object->name() + ": " + (lit ? "VISIBLE" : "INVISIBLE"));
    else log::info("Objeto UV " + r.object->name() + ": INVISIBLE (linterna desactivada)");
  }
}
