#include "ui/settings/BrightnessCalibration.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/registry.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/slider.h"
#include "game/PlayerOptions.h"
#include "ui/settings/ViewSettings.h"

using namespace eng;

ENG_COMPONENT(BrightnessCalibration) {
  t.field("screen", &BrightnessCalibration::screen);
  t.field("brightnessSlider", &BrightnessCalibration::brightnessSlider);
  t.field("mark", &BrightnessCalibration::mark);
  t.field("markLevel", &BrightnessCalibration::markLevel);
  t.field("viewSettings", &BrightnessCalibration::viewSettings);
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
}

void BrightnessCalibration::Open() {
  const float stops = options::read(options::kBrightness);
  if (brightnessSlider) brightnessSlider->setValueWithoutNotify(stops);
  showLevel(stops);
  if (screen) screen->setActive(true);
}

// The mark is drawn as the game's darkest detail would be after the brightness is applied.
void BrightnessCalibration::showLevel(float stops) {
  if (!mark) return;
  const float grey = std::min(markLevel * std::exp2(stops), 1.f);
  mark->color = Color(grey, grey, grey, 1);
}

void BrightnessCalibration::Confirm() {
  options::write(options::kBrightness, brightnessSlider ? brightnessSlider->value() : options::kBrightness.fallback);
  if (viewSettings) viewSettings->Apply();
  if (screen) screen->setActive(false);
}
