/*
 * Switches the fog by setting the active flag on the pipeline's first full-screen pass. Starting
 * turns the fog off, so whoever wants it on must ask again afterwards.
 */
#include "ui/settings/FogController.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_service.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(FogController) {
  t.field("rendererData", &FogController::rendererData);
  t.op("ToggleFogFeature", &FogController::ToggleFogFeature);
}

// Looked up afresh on each call; null when the name is empty or differs from that of the pipeline
// in use, which turns ToggleFogFeature into a no-op.
RendererData* FogController::pipeline() const {
  if (rendererData.empty()) return nullptr;
  RendererData& data = world().service<RenderService>().pipeline();
  return data.name == rendererData ? &data : nullptr;
}

void FogController::onStart() {
  if (!pipeline()) {
    log::error("Renderer Data no asignado!");
    return;
  }
  ToggleFogFeature(false);
}

void FogController::ToggleFogFeature(bool enableFog) {
  RendererData* data = pipeline();
  if (!data) return;
  if (FullScreenPass* fog = data->firstFullScreenPass()) fog->active = enableFog;
}
