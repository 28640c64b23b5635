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
#include "ui/settings/BrightnessCalibration.h"
#include "ui/hud/SoundCaptions.h"
#include "ui/settings/ViewSettings.h"

using namespace eng;

ENG_COMPONENT(ViewOptionsPanel) {
  t.field("fieldOfViewSlider", &ViewOptionsPanel::fieldOfViewSlider);
  t.field("fieldOfViewText", &ViewOptionsPanel::fieldOfViewText);
  t.field("invertLookText", &ViewOptionsPanel::invertLookText);
  t.field("captionsText", &ViewOptionsPanel::captionsText);
  t.field("brightnessButton", &ViewOptionsPanel::brightnessButton);
  t.field("viewSettings", &ViewOptionsPanel::viewSettings);
  t.field("calibration", &ViewOptionsPanel::calibration);
  t.op("ToggleInvertLook", &ViewOptionsPanel::ToggleInvertLook);
  t.op("ToggleCaptions", &ViewOptionsPanel::ToggleCaptions);
  t.op("OpenBrightness", &ViewOptionsPanel::OpenBrightness);
}

void ViewOptionsPanel::onStart() {
  if (!viewSettings) viewSettings = world().findComponent<ViewSettings>(true);
  if (!calibration) calibration = world().findComponent<BrightnessCalibration>(true);
  if (brightnessButton) brightnessButton->interactable = static_cast<bool>(calibration);
  const float degrees = options::read(options::kFieldOfView);
  if (fieldOfViewSlider) {
    fieldOfViewSlider->minValue = options::kFieldOfView.min;
    fieldOfViewSlider->maxValue = options::kFieldOfView.max;
    fieldOfViewSlider->wholeNumbers = true;
    fieldOfViewSlider->setValueWithoutNotify(degrees);
    fieldOfViewSlider->onValueChanged.push_back([this](float v) {
      options::write(options::kFieldOfView, v);
      showFieldOfView(v);
      if (viewSettings) viewSettings->Apply();
    });
  }
  showFieldOfView(degrees);
  showSwitches();
}

void ViewOptionsPanel::showFieldOfView(float degrees) {
  if (fieldOfViewText) fieldOfViewText->text = fmt::format("{}°", static_cast<int>(std::lround(degrees)));
}

void ViewOptionsPanel::showSwitches() {
  if (invertLookText) invertLookText->setKey(options::read(options::kInvertLook) ? "settings.invert_look.on" : "settings.invert_look.off");
  if (captionsText) captionsText->setKey(options::read(options::kCaptions) ? "settings.captions.on" : "settings.captions.off");
}

void ViewOptionsPanel::ToggleInvertLook() {
  const bool inverted = !options::read(options::kInvertLook);
  options::write(options::kInvertLook, inverted);
  for (PlayerLook* look : world().findComponents<PlayerLook>(true)) look->invertLook = inverted;
  showSwitches();
}

void ViewOptionsPanel::ToggleCaptions() {
  options::write(options::kCaptions, !options::read(options::kCaptions));
  for (SoundCaptions* captions : world().findComponents<SoundCaptions>(true)) captions->Refresh();
  showSwitches();
}

void ViewOptionsPanel::OpenBrightness() {
  if (calibration) calibration->Open();
}
