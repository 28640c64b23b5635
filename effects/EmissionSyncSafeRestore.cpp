/*
 * Makes the glow of a surface follow the intensity of a light. While enabled, a clone takes the
 * place of the chosen material in the renderer, and its emission is computed anew from the
 * source's values when the light changes. Disabling or destroying the component puts the source
 * back. Updates after each frame act only once Initialize has succeeded; ForceUpdate tries it
 * again if needed.
 */
#include "effects/EmissionSyncSafeRestore.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(EmissionSyncSafeRestore) {
  t.field("targetLight", &EmissionSyncSafeRestore::targetLight);
  t.field("targetRenderer", &EmissionSyncSafeRestore::targetRenderer);
  t.field("materialIndex", &EmissionSyncSafeRestore::materialIndex);
  t.field("intensityFactor", &EmissionSyncSafeRestore::intensityFactor).atLeast(0.1f).atMost(10.f);
  t.field("minIntensity", &EmissionSyncSafeRestore::minIntensity).atLeast(0.f).atMost(1.f);
  t.field("maxIntensity", &EmissionSyncSafeRestore::maxIntensity).atLeast(0.f).atMost(10.f);
  t.field("referenceLightIntensity", &EmissionSyncSafeRestore::referenceLightIntensity);
  t.op("ForceUpdate", &EmissionSyncSafeRestore::ForceUpdate);
}

namespace {
// The weights add up to 1, so white (1, 1, 1) has luminance 1.
float luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

std::string describe(const Color& c) {
  return "RGBA(" + log::fixed(c.r, 3) + ", " + log::fixed(c.g, 3) + ", " + log::fixed(c.b, 3) + ", " + log::fixed(c.a, 3) + ")";
}
}  // namespace

void EmissionSyncSafeRestore::onEnable() { Initialize(); }

bool EmissionSyncSafeRestore::Initialize() {
  if (!targetRenderer || !targetLight) return false;
  if (materialIndex < 0 || materialIndex >= static_cast<int>(targetRenderer->materials.size())) {
    log::error("Índice de material inválido: " + std::to_string(materialIndex));
    return false;
  }
  source = targetRenderer->materials[materialIndex];
  if (!source) return false;
  // The glow is written to a clone, so other renderers that use the same material keep their look.
  copy = source->clone();
  auto list = targetRenderer->materials;
  list[materialIndex] = copy;
  targetRenderer->materials = std::move(list);
  if (!copy->hasEmissionColor()) {
    log::error("EmissionSyncSafeRestore: el material " + source->name + " no tiene propiedad de emisión.");
    return false;
  }
  copy->enableKeyword(Material::kEmissionKeyword);
  sourceEmission = source->emissionColor;
  // Without the float property the luminance stands in, and then only for the log: Refresh uses
  // this value only when the property exists.
  sourceEmissionIntensity = copy->hasFloat(FloatProperty::EmissionIntensity)
                                ? source->getFloat(FloatProperty::EmissionIntensity, 1)
                                : luminance(sourceEmission);
  log::info("Emisión inicializada. Color original: " + describe(sourceEmission) +
            ", Intensidad: " + log::num(sourceEmissionIntensity));
  isInitialized = true;
  // Needed at once, since onAfterFrame does nothing until the light's intensity changes.
  Refresh();
  return true;
}

// Reads targetLight and copy unchecked, so callers must make sure that both exist.
void EmissionSyncSafeRestore::Refresh() {
  lastLightIntensity = targetLight->intensity;
  const float l = luminance(sourceEmission);
  // A reference of 0 would divide by zero: any light at all is then full glow.
  const float ratio = referenceLightIntensity > 0 ? targetLight->intensity / referenceLightIntensity
                                                  : (targetLight->intensity > 0 ? maxIntensity : 0.f);
  float k = ratio * intensityFactor;
  // The upper limit is applied last, so it wins if the two are set the wrong way round. A light of
  // 3 with reference 2 and factor 1 gives 1.5, cut to 1.2 if that is the maximum.
  if (k < minIntensity) k = minIntensity;
  if (k > maxIntensity) k = maxIntensity;
  const Vec3 rgb(sourceEmission.r, sourceEmission.g, sourceEmission.b);
  const float length = glm::length(rgb);
  // The direction of the color keeps the hue, while l * k sets the strength: source (2, 0, 0) has
  // l = 0.598, so k = 1 gives (0.598, 0, 0). A nearly black source has no usable direction and
  // takes white, which also avoids dividing by zero.
  const Vec3 u = length < 0.01f ? Vec3(1) : rgb / length;
  copy->emissionColor = Color(l * k * u.x, l * k * u.y, l * k * u.z, sourceEmission.a);
  if (copy->hasFloat(FloatProperty::EmissionIntensity))
    copy->setFloat(FloatProperty::EmissionIntensity, k * sourceEmissionIntensity);
}

void EmissionSyncSafeRestore::onAfterFrame() {
  if (!isInitialized || !targetLight || !copy) return;
  // Exact comparison is enough, as the stored value is a plain copy. Only the light's intensity is
  // watched: a new intensityFactor or limit shows after ForceUpdate or the next change of the
  // light.
  if (targetLight->intensity != lastLightIntensity) Refresh();
}

void EmissionSyncSafeRestore::ForceUpdate() {
  if (!isInitialized && !Initialize()) return;
  if (targetLight) Refresh();
}

void EmissionSyncSafeRestore::Restore() {
  // Initialize can fail with the clone already in the renderer, so a copy without isInitialized
  // must still be undone. After a restore both are cleared, and a second call, as when onDestroy
  // follows onDisable, returns here.
  if (!isInitialized && !copy) return;
  if (isInitialized) log::info("Restaurando material a valores originales. Color: " + describe(sourceEmission));
  // The size is checked again because the list may have become shorter since Initialize.
  if (targetRenderer && source && materialIndex < static_cast<int>(targetRenderer->materials.size())) {
    auto list = targetRenderer->materials;
    list[materialIndex] = source;
    targetRenderer->materials = std::move(list);
  }
  copy.reset();
  isInitialized = false;
}

void EmissionSyncSafeRestore::onDisable() { Restore(); }
void EmissionSyncSafeRestore::onDestroy() { Restore(); }
