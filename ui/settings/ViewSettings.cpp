/*
 * Reads brightness and field of view from the options store and puts them on the post-process
 * profile and the camera, at start and on every later Apply.
 */
#include "ui/settings/ViewSettings.h"

#include "engine/render/components/camera.h"
#include "engine/render/components/post_process_volume.h"
#include "engine/scene/registry.h"
#include "game/PlayerOptions.h"

using namespace eng;

ENG_COMPONENT(ViewSettings) {
  t.field("postProcessVolume", &ViewSettings::postProcessVolume);
  t.field("playerCamera", &ViewSettings::playerCamera);
  t.op("Apply", &ViewSettings::Apply);
}

void ViewSettings::onStart() { Apply(); }

void ViewSettings::Apply() {
  if (postProcessVolume && postProcessVolume->profile) {
    ColorAdjustments& grade = postProcessVolume->profile->add<ColorAdjustments>();
    // The scene's own exposure is recorded once, before the first override. Read again each time,
    // it would include the brightness already added: 0.5 with a brightness of 1 would give 1.5,
    // then 2.5.
    if (!recorded_) {
      designedExposure_ = grade.postExposure.overrideState ? grade.postExposure.value : 0.f;
      recorded_ = true;
    }
    grade.postExposure.override(designedExposure_ + options::read(options::kBrightness));
  }
  if (playerCamera) playerCamera->fieldOfView = options::read(options::kFieldOfView);
}
