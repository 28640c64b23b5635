/*
 * Swaps the depth of field of a post-process volume to bokeh values and later puts recorded values
 * back. onCreate decides once whether the profile has that override; if not, depthOfField gives
 * null from then on. onEnable records and then applies, onDisable writes the record back, and both
 * leave an inactive effect unchanged. The order matters: recording after applying would save the
 * bokeh values as the originals.
 */
#include "ui/backdrop/MenuBokehEffect.h"

#include "engine/core/log.h"
#include "engine/render/components/post_process_volume.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(MenuBokehEffect) {
  t.field("postProcessVolume", &MenuBokehEffect::postProcessVolume);
  t.field("bokehFocusDistance", &MenuBokehEffect::bokehFocusDistance);
  t.field("bokehFocalLength", &MenuBokehEffect::bokehFocalLength);
  t.field("bokehAperture", &MenuBokehEffect::bokehAperture);
  t.field("bokehBladeCount", &MenuBokehEffect::bokehBladeCount);
  t.field("bokehBladeCurvature", &MenuBokehEffect::bokehBladeCurvature);
  t.field("bokehBladeRotation", &MenuBokehEffect::bokehBladeRotation);
  t.op("AdjustBokehIntensity", &MenuBokehEffect::AdjustBokehIntensity);
  t.op("CheckAndApplyBokehEffect", &MenuBokehEffect::CheckAndApplyBokehEffect);
}

namespace {
const char* kOff = "MenuBokehEffect: el efecto bokeh no se aplicó porque la profundidad de campo está desactivada";
}  // namespace

// The volume's profile is looked at each time: a profile swapped by the scene is followed.
DepthOfField* MenuBokehEffect::depthOfField() const {
  if (!haveOverride_ || !postProcessVolume || !postProcessVolume->profile) return nullptr;
  return postProcessVolume->profile->get<DepthOfField>();
}

void MenuBokehEffect::onCreate() {
  haveOverride_ = postProcessVolume && postProcessVolume->profile && postProcessVolume->profile->has<DepthOfField>();
  if (haveOverride_) record();
}

// A value without its own override keeps the recorded default of a fresh override.
void MenuBokehEffect::record() {
  // Dereferenced without a check: callers come here only after haveOverride_ or depthOfField has
  // shown that the override exists.
  const DepthOfField& d = *depthOfField();
  originalMode = d.mode.value;
  if (d.focusDistance.overrideState) originalFocusDistance = d.focusDistance.value;
  if (d.focalLength.overrideState) originalFocalLength = d.focalLength.value;
  if (d.aperture.overrideState) originalAperture = d.aperture.value;
  if (d.bladeCount.overrideState) originalBladeCount = d.bladeCount.value;
  if (d.bladeCurvature.overrideState) originalBladeCurvature = d.bladeCurvature.value;
  if (d.bladeRotation.overrideState) originalBladeRotation = d.bladeRotation.value;
}

void MenuBokehEffect::apply() {
  DepthOfField& d = *depthOfField();
  d.mode.override(DepthOfField::Mode::Bokeh);
  d.focusDistance.override(bokehFocusDistance);
  d.focalLength.override(bokehFocalLength);
  d.aperture.override(bokehAperture);
  d.bladeCount.override(bokehBladeCount);
  d.bladeCurvature.override(bokehBladeCurvature);
  d.bladeRotation.override(bokehBladeRotation);
}

void MenuBokehEffect::onEnable() {
  DepthOfField* d = depthOfField();
  if (!d) return;
  // Recorded even when the effect is inactive, so that onDisable has values to go back to should
  // the effect be switched on later and CheckAndApplyBokehEffect be called.
  record();
  if (!d->active) {
    log::info(kOff);
    return;
  }
  apply();
  log::info("MenuBokehEffect: efecto bokeh aplicado; la profundidad de campo ya estaba activa");
}

void MenuBokehEffect::onDisable() {
  DepthOfField* d = depthOfField();
  if (!d || !d->active) return;
  d->mode.value = originalMode;
  // Only values are written back here; a value whose override flag is off is passed over.
  if (d->focusDistance.overrideState) d->focusDistance.value = originalFocusDistance;
  if (d->focalLength.overrideState) d->focalLength.value = originalFocalLength;
  if (d->aperture.overrideState) d->aperture.value = originalAperture;
  if (d->bladeCount.overrideState) d->bladeCount.value = originalBladeCount;
  if (d->bladeCurvature.overrideState) d->bladeCurvature.value = originalBladeCurvature;
  if (d->bladeRotation.overrideState) d->bladeRotation.value = originalBladeRotation;
  log::info("MenuBokehEffect: restaurados los ajustes guardados de la profundidad de campo");
}

void MenuBokehEffect::AdjustBokehIntensity(float aperture) {
  // Kept even when nothing can be changed now, so the next apply uses it. It reaches the profile
  // at once only while the object is active in the hierarchy and the effect is on.
  bokehAperture = aperture;
  DepthOfField* d = depthOfField();
  if (object().activeInHierarchy() && d && d->active) d->aperture.override(aperture);
}

void MenuBokehEffect::CheckAndApplyBokehEffect() {
  DepthOfField* d = depthOfField();
  if (!d || !d->active) {
    log::info(kOff);
    return;
  }
  // No record is made here, since the profile may already hold the bokeh values; onDisable goes
  // back to what onEnable recorded.
  apply();
  log::info("Efecto Bokeh aplicado manualmente");
}
