/*
 * Sets the brightness with a slider and a mark whose grey previews the choice. With no stored
 * brightness, the start opens the screen and holds back the opening sequence; otherwise it hides
 * the screen. Slider moves change only the mark: nothing reaches the store until Confirm, which
 * writes the value, applies the view, closes the screen and releases the sequence if it was held.
 */
#include "ui/settings/BrightnessCalibration.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/registry.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/slider.h"
#include "game/PlayerOptions.h"
#include "ui/menus/SimpleUIManager.h"
#include "ui/settings/ViewSettings.h"

using namespace eng;

ENG_COMPONENT(BrightnessCalibration) {
  t.field("screen", &BrightnessCalibration::screen);
  t.field("brightnessSlider", &BrightnessCalibration::brightnessSlider);
  t.field("mark", &BrightnessCalibration::mark);
  t.field("markLevel", &BrightnessCalibration::markLevel);
  t.field("viewSettings", &BrightnessCalibration::viewSettings);
  t.field("openingScreens", &BrightnessCalibration::openingScreens);
  t.op("Open", &BrightnessCalibration::Open);
  t.op("Confirm", &BrightnessCalibration::Confirm);
}

void BrightnessCalibration::onStart() {
  if (brightnessSlider) {
    brightnessSlider->minValue = options::kBrightness.min;
    brightnessSlider->maxValue = options::kBrightness.max;
    brightnessSlider->onValueChanged.push_back([this](float v) { showLevel(v); });
  }
  if (options::isSet(options::kBrightness)) {
    if (screen) screen->setActive(false);
    return;
  }
  Open();
  // The panels are hidden one by one as well, so none shows behind the calibration screen while
  // the sequence is off.
  if (openingScreens) {
    openingScreens->setEnabled(false);
    for (const SimpleUIManager::UIPanel& entry : openingScreens->uiPanels)
      if (entry.panel) entry.panel->setActive(false);
    holdingScreens_ = true;
  }
}

void BrightnessCalibration::Open() {
  const float stops = options::read(options::kBrightness);
  // Set without notifying, so the mark is updated by the explicit showLevel call below, which also
  // covers a missing slider.
  if (brightnessSlider) brightnessSlider->setValueWithoutNotify(stops);
  showLevel(stops);
  if (screen) screen->setActive(true);
}

// The mark is drawn as the game's darkest detail would be after the brightness is applied.
void BrightnessCalibration::showLevel(float stops) {
  if (!mark) return;
  // Each stop doubles the grey: a markLevel of 0.025 gives 0.05 at 1 stop and 0.1 at 2. The cap
  // keeps it within white.
  const float grey = std::min(markLevel * std::exp2(stops), 1.f);
  mark->color = Color(grey, grey, grey, 1);
}

void BrightnessCalibration::Confirm() {
  // Written before Apply, so the store already holds the new value when the view is refreshed.
  options::write(options::kBrightness, brightnessSlider ? brightnessSlider->value() : options::kBrightness.fallback);
  if (viewSettings) viewSettings->Apply();
  if (screen) screen->setActive(false);
  // Enabled again, the sequence hides its panels and starts over from the first.
  if (holdingScreens_ && openingScreens) openingScreens->setEnabled(true);
  // Cleared so that confirming again after a later Open does not restart the opening sequence.
  holdingScreens_ = false;
}
