/*
 * Carries each option from its control to the options store, from there to the scene, and back to
 * the labels. A change is written to the store first, then passed to whatever uses it:
 * ViewSettings, the player's look, the captions or the frame-rate counters. The switch labels are
 * drawn last, because they are read back from the store and not from the control. The panel itself
 * holds no copy of an option, so store and labels cannot drift apart through it.
 */
#include "ui/settings/ViewOptionsPanel.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/button.h"
#include "engine/ui/components/slider.h"
#include "engine/ui/components/text.h"
#include "game/PlayerControls.h"
#include "game/PlayerOptions.h"
#include "ui/hud/FPSCounter.h"
#include "ui/hud/SoundCaptions.h"
#include "ui/settings/BrightnessCalibration.h"
#include "ui/settings/ViewSettings.h"

using namespace eng;

ENG_COMPONENT(ViewOptionsPanel) {
  t.field("fieldOfViewSlider", &ViewOptionsPanel::fieldOfViewSlider);
  t.field("fieldOfViewText", &ViewOptionsPanel::fieldOfViewText);
  t.field("invertLookText", &ViewOptionsPanel::invertLookText);
  t.field("captionsText", &ViewOptionsPanel::captionsText);
  t.field("showFpsText", &ViewOptionsPanel::showFpsText);
  t.field("brightnessButton", &ViewOptionsPanel::brightnessButton);
  t.field("viewSettings", &ViewOptionsPanel::viewSettings);
  t.field("calibration", &ViewOptionsPanel::calibration);
  t.op("ToggleInvertLook", &ViewOptionsPanel::ToggleInvertLook);
  t.op("ToggleCaptions", &ViewOptionsPanel::ToggleCaptions);
  t.op("ToggleShowFps", &ViewOptionsPanel::ToggleShowFps);
  t.op("OpenBrightness", &ViewOptionsPanel::OpenBrightness);
  t.op("ResetOptions", &ViewOptionsPanel::ResetOptions);
}

void ViewOptionsPanel::onStart() {
  if (!viewSettings) viewSettings = world().findComponent<ViewSettings>(true);
  if (!calibration) calibration = world().findComponent<BrightnessCalibration>(true);
  // Has to follow the search above: tested earlier, a calibration screen found only by searching
  // would leave the button disabled.
  if (brightnessButton) brightnessButton->interactable = static_cast<bool>(calibration);
  const float degrees = options::read(options::kFieldOfView);
  if (fieldOfViewSlider) {
    // The range goes in before the value, so the stored angle is set against the option's limits
    // and not the slider's previous ones. Setting it without notifying keeps this first fill from
    // counting as a player's change.
    fieldOfViewSlider->minValue = options::kFieldOfView.min;
    fieldOfViewSlider->maxValue = options::kFieldOfView.max;
    fieldOfViewSlider->wholeNumbers = true;
    fieldOfViewSlider->setValueWithoutNotify(degrees);
    fieldOfViewSlider->onValueChanged.push_back([this](float v) {
      // Written before Apply, which takes the angle from the store and not from `v`; the other way
      // round the camera would stay one change behind the slider.
      options::write(options::kFieldOfView, v);
      showFieldOfView(v);
      if (viewSettings) viewSettings->Apply();
    });
  }
  showFieldOfView(degrees);
  showSwitches();
}

void ViewOptionsPanel::showFieldOfView(float degrees) {
  // Rounds to the nearest degree: 74.6 shows as 75, where the cast alone would cut it to 74.
  if (fieldOfViewText) fieldOfViewText->text = fmt::format("{}°", static_cast<int>(std::lround(degrees)));
}

// Reads the three switches from the store, so callers write first and call this afterwards. The
// labels receive string keys, not finished words.
void ViewOptionsPanel::showSwitches() {
  if (invertLookText) invertLookText->setKey(options::read(options::kInvertLook) ? "settings.invert_look.on" : "settings.invert_look.off");
  if (captionsText) captionsText->setKey(options::read(options::kCaptions) ? "settings.captions.on" : "settings.captions.off");
  if (showFpsText) showFpsText->setKey(options::read(options::kShowFps) ? "settings.show_fps.on" : "settings.show_fps.off");
}

// Shared by the toggle and the reset, so both store the value and hand it to the looks found in
// the scene in the same way.
void ViewOptionsPanel::applyInvertLook(bool inverted) {
  options::write(options::kInvertLook, inverted);
  for (PlayerLook* look : world().findComponents<PlayerLook>(true)) look->invertLook = inverted;
}

void ViewOptionsPanel::refreshCaptions() {
  for (SoundCaptions* captions : world().findComponents<SoundCaptions>(true)) captions->Refresh();
}

void ViewOptionsPanel::refreshFpsCounters() {
  for (FPSCounter* counter : world().findComponents<FPSCounter>(true)) counter->Refresh();
}

void ViewOptionsPanel::ToggleShowFps() {
  options::write(options::kShowFps, !options::read(options::kShowFps));
  refreshFpsCounters();
  showSwitches();
}

void ViewOptionsPanel::ToggleInvertLook() {
  applyInvertLook(!options::read(options::kInvertLook));
  showSwitches();
}

void ViewOptionsPanel::ToggleCaptions() {
  options::write(options::kCaptions, !options::read(options::kCaptions));
  refreshCaptions();
  showSwitches();
}

// The slider is moved without notifying, so its listener does not run and the store, the text and
// the camera are brought up to date here one by one. That also makes the reset work on a panel
// without a slider. The store is again written before Apply reads it.
void ViewOptionsPanel::ResetOptions() {
  options::write(options::kFieldOfView, options::kFieldOfView.fallback);
  if (fieldOfViewSlider) fieldOfViewSlider->setValueWithoutNotify(options::kFieldOfView.fallback);
  showFieldOfView(options::kFieldOfView.fallback);
  if (viewSettings) viewSettings->Apply();
  applyInvertLook(options::kInvertLook.fallback);
  options::write(options::kCaptions, options::kCaptions.fallback);
  refreshCaptions();
  options::write(options::kShowFps, options::kShowFps.fallback);
  refreshFpsCounters();
  showSwitches();
}

void ViewOptionsPanel::OpenBrightness() {
  if (calibration) calibration->Open();
}
