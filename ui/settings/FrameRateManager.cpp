/*
 * Applies a frame-rate limit and remembers it. Creation turns off vertical sync, loads the stored
 * rate and sets it; start and every return of focus set it again from currentFrameRate, without
 * reading the store. A button press goes through SetFrameRate, which updates the field, the
 * application, the store and the button colours together.
 */
#include "ui/settings/FrameRateManager.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/platform/application.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/button.h"
#include "ui/menus/ButtonColors.h"

using namespace eng;

ENG_COMPONENT(FrameRateManager) {
  t.field("defaultFrameRate", &FrameRateManager::defaultFrameRate);
  t.field("fps30Button", &FrameRateManager::fps30Button);
  t.field("fps60Button", &FrameRateManager::fps60Button);
  t.field("selectedButtonColor", &FrameRateManager::selectedButtonColor);
  t.field("normalButtonColor", &FrameRateManager::normalButtonColor);
  t.op("SetFPS30", &FrameRateManager::SetFPS30);
  t.op("SetFPS60", &FrameRateManager::SetFPS60);
}

void FrameRateManager::onCreate() {
  // The limit is ours alone: a display's refresh would otherwise decide it.
  application::setVSyncCount(0);
  LoadFrameRateSetting();
  application::setTargetFrameRate(currentFrameRate);
}

void FrameRateManager::onStart() { application::setTargetFrameRate(currentFrameRate); }

void FrameRateManager::onAppFocus(bool focused) {
  if (focused) application::setTargetFrameRate(currentFrameRate);
}

// Only fills currentFrameRate and colours the buttons; onCreate applies the limit afterwards. A
// missing rate is replaced by the default and saved at once. So is an unusable one: with a default
// of 60, a stored 45 becomes 60 and is not warned about on the next start.
void FrameRateManager::LoadFrameRateSetting() {
  Settings& store = Settings::global();
  if (store.hasKey(FPS_LIMIT_KEY)) {
    currentFrameRate = store.getInt(FPS_LIMIT_KEY, defaultFrameRate);
    // Only the panel's two rates are a choice: any other would hold the game to it.
    if (currentFrameRate != 30 && currentFrameRate != 60) {
      log::warning(fmt::format("FrameRateManager: el límite guardado ({} FPS) no es 30 ni 60; se usa {}", currentFrameRate,
                               defaultFrameRate));
      currentFrameRate = defaultFrameRate;
      store.setInt(FPS_LIMIT_KEY, currentFrameRate);
      store.save();
    }
  } else {
    currentFrameRate = defaultFrameRate;
    store.setInt(FPS_LIMIT_KEY, currentFrameRate);
    store.save();
  }
  UpdateButtonColors();
}

// Takes the rate as given, without the check made on loading, so callers should pass 30 or 60.
void FrameRateManager::SetFrameRate(int frameRate) {
  currentFrameRate = frameRate;
  application::setTargetFrameRate(currentFrameRate);
  Settings& store = Settings::global();
  store.setInt(FPS_LIMIT_KEY, currentFrameRate);
  store.save();
  UpdateButtonColors();
}

// Needs both buttons: with either one missing, neither is coloured.
void FrameRateManager::UpdateButtonColors() {
  if (!fps30Button || !fps60Button) return;
  SetButtonColor(fps30Button.get(), currentFrameRate == 30 ? selectedButtonColor : normalButtonColor);
  SetButtonColor(fps60Button.get(), currentFrameRate == 60 ? selectedButtonColor : normalButtonColor);
}
