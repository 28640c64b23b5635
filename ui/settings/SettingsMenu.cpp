/*
 * Drives the settings panel: look sensitivity, three quality levels and the panel's opening and
 * closing animation. Start sets up the slider and panel first, then either resets everything or
 * loads the stored values and applies them. Sensitivity is kept as a percentage, and its scaled
 * form goes to the PlayerLook. Quality switches bloom, depth of field and fog; when the fog has to
 * be turned on later, pendingFogActivation makes onFrame retry. The panel's routines share
 * isAnimating and isPanelOpen with ToggleSettingsPanel and onDisable.
 */
#include "ui/settings/SettingsMenu.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/over.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/render/components/post_process_volume.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/button.h"
#include "engine/ui/components/slider.h"
#include "engine/ui/components/text.h"
#include "game/PlayerControls.h"
#include "ui/menus/ButtonColors.h"
#include "ui/settings/FogController.h"

using namespace eng;

ENG_COMPONENT(SettingsMenu) {
  t.field("fogController", &SettingsMenu::fogController);
  t.field("postProcessVolume", &SettingsMenu::postProcessVolume);
  t.field("settingsPanel", &SettingsMenu::settingsPanel);
  t.field("sensitivitySlider", &SettingsMenu::sensitivitySlider);
  t.field("sensitivityValueText", &SettingsMenu::sensitivityValueText);
  t.field("lowQualityButton", &SettingsMenu::lowQualityButton);
  t.field("mediumQualityButton", &SettingsMenu::mediumQualityButton);
  t.field("highQualityButton", &SettingsMenu::highQualityButton);
  t.field("selectedButtonColor", &SettingsMenu::selectedButtonColor);
  t.field("normalButtonColor", &SettingsMenu::normalButtonColor);
  t.field("cameraRotationScript", &SettingsMenu::cameraRotationScript);
  t.field("defaultSensitivity", &SettingsMenu::defaultSensitivity);
  t.field("minSensitivity", &SettingsMenu::minSensitivity);
  t.field("maxSensitivity", &SettingsMenu::maxSensitivity);
  t.field("sensitivityMultiplier", &SettingsMenu::sensitivityMultiplier);
  t.field("resetToDefaultOnStart", &SettingsMenu::resetToDefaultOnStart);
  t.field("retryFogActivationCount", &SettingsMenu::retryFogActivationCount);
  t.field("animationDuration", &SettingsMenu::animationDuration);
  t.field("animationCurve", &SettingsMenu::animationCurve);
  t.field("closedScaleFactor", &SettingsMenu::closedScaleFactor);
  t.op("CalidadBaja", &SettingsMenu::CalidadBaja);
  t.op("CalidadMedia", &SettingsMenu::CalidadMedia);
  t.op("CalidadAlta", &SettingsMenu::CalidadAlta);
  t.op("ResetToDefaultSettings", &SettingsMenu::ResetToDefaultSettings);
  t.op("OnResetButtonPressed", &SettingsMenu::OnResetButtonPressed);
  t.op("ToggleSettingsPanel", &SettingsMenu::ToggleSettingsPanel);
  t.op("SaveSensitivity", &SettingsMenu::SaveSensitivity);
}

namespace {
// The percentage used when none is stored or the stored one is too low to use.
constexpr float kFallbackSensitivity = 50;
}  // namespace

// References set in the scene win; the world is searched only for the missing ones. A failed
// search is not final: ApplySensitivity and TryPendingFogActivation search again.
void SettingsMenu::onCreate() {
  if (!cameraRotationScript) cameraRotationScript = world().findComponent<PlayerLook>();
  if (!fogController) {
    fogController = world().findComponent<FogController>();
    if (!fogController) log::warning("SettingsMenu: no se encontró el FogController al crearse");
  }
}

void SettingsMenu::onStart() {
  // Must come first: the slider needs its range before a loaded or default value is put on it.
  ConfigureUI();
  if (resetToDefaultOnStart) {
    ResetToDefaultSettings();
  } else {
    LoadSensitivity();
    LoadQualitySettings();
  }
  // The fog switches itself off before its own first frame, in no fixed order against this
  // one; a later activation turns it back on for the stored high quality.
  const Settings& store = Settings::global();
  if (store.hasKey(QUALITY_LEVEL_KEY) && store.getInt(QUALITY_LEVEL_KEY, 1) == 2) pendingFogActivation = true;
}

void SettingsMenu::ConfigureUI() {
  if (sensitivitySlider) {
    sensitivitySlider->minValue = minSensitivity;
    sensitivitySlider->maxValue = maxSensitivity;
    sensitivitySlider->onValueChanged.push_back([this](float v) { OnSensitivityChanged(v); });
  }
  if (settingsPanel) {
    Transform& panel = settingsPanel->transform();
    // The scale and position are recorded before the panel is shrunk. Taken later, they would hold
    // the closed size, and opening would grow the panel to the wrong scale.
    originalScale = openScale = panel.localScale();
    originalPosition = panel.localPosition();
    closedScale = originalScale * closedScaleFactor;
    panel.setLocalScale(closedScale);
    settingsPanel->setActive(false);
  }
  // Tells onDestroy that the recorded scale and position are real and may be written back.
  configured_ = true;
}

// ---- sensitivity

void SettingsMenu::showSensitivity(float percent) {
  if (sensitivityValueText) sensitivityValueText->text = fmt::format("{}%", static_cast<int>(std::lround(percent)));
}

void SettingsMenu::putOnSlider(float percent) {
  if (sensitivitySlider) sensitivitySlider->setValue(percent);
}

void SettingsMenu::LoadSensitivity() {
  Settings& store = Settings::global();
  float percent = kFallbackSensitivity;
  if (store.hasKey(SENSITIVITY_KEY)) {
    // Every percent the slider can set is kept; one it cannot is put right once, and kept.
    const float stored = store.getFloat(SENSITIVITY_KEY, kFallbackSensitivity);
    // The negated comparison also catches NaN, which fails every comparison. With a range of 1 to
    // 100, a stored 250 becomes 100, while 0.5 or NaN becomes 50. Too low a value takes the
    // fallback, not the minimum.
    percent = !(stored >= minSensitivity) ? kFallbackSensitivity : std::min(stored, maxSensitivity);
    if (percent != stored) {
      log::warning(fmt::format("SettingsMenu: la sensibilidad guardada ({}%) está fuera del control ({} a {}); se usa {}%",
                               log::num(stored), log::num(minSensitivity), log::num(maxSensitivity), log::num(percent)));
      store.setFloat(SENSITIVITY_KEY, percent);
      store.save();
    }
  } else if (defaultSensitivity != kFallbackSensitivity) {
    store.setFloat(SENSITIVITY_KEY, percent);
    store.save();
  }
  putOnSlider(percent);
  showSensitivity(percent);
  ApplySensitivity(percent);
}

// Called by the slider's listener, so the store is written on each change of value and not only
// when a drag ends.
void SettingsMenu::OnSensitivityChanged(float value) {
  showSensitivity(value);
  SaveSensitivity();
}

void SettingsMenu::SaveSensitivity() {
  if (!sensitivitySlider) return;
  const float percent = sensitivitySlider->value();
  Settings& store = Settings::global();
  store.setFloat(SENSITIVITY_KEY, percent);
  store.save();
  ApplySensitivity(percent);
}

void SettingsMenu::ApplySensitivity(float percent) {
  // The floor keeps the look from becoming too slow to use: with a multiplier of 0.1, 50% gives 5,
  // but 3% gives 0.3 and is raised to 0.5.
  const float scaled = std::max(sensitivityMultiplier * percent, 0.5f);
  if (cameraRotationScript) {
    Settings& store = Settings::global();
    store.setFloat(SCALED_SENSITIVITY_KEY, scaled);
    store.save();
    cameraRotationScript->SetSensitivity(scaled);
    return;
  }
  // No look was held, so one is searched for now and kept for later calls. With none in the world,
  // nothing is applied.
  if (PlayerLook* look = world().findComponent<PlayerLook>()) {
    cameraRotationScript = look;
    look->SetSensitivity(scaled);
  }
}

// ---- quality

void SettingsMenu::SaveQualitySettings(int level) {
  Settings& store = Settings::global();
  store.setInt(QUALITY_LEVEL_KEY, level);
  store.save();
}

void SettingsMenu::SaveFogState(bool enabled) {
  Settings& store = Settings::global();
  store.setInt(FOG_ENABLED_KEY, enabled ? 1 : 0);
  store.save();
}

// Does nothing without a volume, a profile or that effect in the profile, so a scene may leave out
// any of them.
template <class Override>
void SettingsMenu::SetEffectState(bool isActive) {
  if (!postProcessVolume || !postProcessVolume->profile) return;
  if (Override* effect = postProcessVolume->profile->get<Override>()) effect->active = isActive;
}
// The template's body is visible only in this .cpp; these instantiations let other files link
// against the two effects.
template void SettingsMenu::SetEffectState<Bloom>(bool);
template void SettingsMenu::SetEffectState<DepthOfField>(bool);

void SettingsMenu::LoadQualitySettings() {
  Settings& store = Settings::global();
  // On a first run, medium quality without fog is stored before the level is read.
  if (!store.hasKey(QUALITY_LEVEL_KEY)) {
    SaveQualitySettings(1);
    SaveFogState(false);
  }
  const int level = store.getInt(QUALITY_LEVEL_KEY, 1);
  // 0 is low and 2 is high; any other number is applied as medium.
  if (level == 0) ApplyLowQuality();
  else if (level == 2) ApplyHighQuality();
  else ApplyMediumQuality();
  UpdateButtonColors(level);
}

void SettingsMenu::ApplyLowQuality() {
  SetEffectState<Bloom>(false);
  SetEffectState<DepthOfField>(false);
  // Without a controller the stored fog state is left alone too. Medium quality behaves the same
  // way.
  if (!fogController) return;
  log::info("Desactivando niebla para calidad baja");
  fogController->ToggleFogFeature(false);
  SaveFogState(false);
}

void SettingsMenu::ApplyMediumQuality() {
  SetEffectState<Bloom>(true);
  SetEffectState<DepthOfField>(true);
  if (!fogController) return;
  log::info("Desactivando niebla para calidad media");
  fogController->ToggleFogFeature(false);
  SaveFogState(false);
}

void SettingsMenu::ApplyHighQuality() {
  SetEffectState<Bloom>(true);
  SetEffectState<DepthOfField>(true);
  if (fogController) {
    log::info("Activando niebla para calidad alta");
    fogController->ToggleFogFeature(true);
  } else {
    log::warning("SettingsMenu: no se encontró el FogController al aplicar calidad alta; la niebla se activará más tarde");
    // onFrame goes on looking for the controller. The fog is still saved as on below, since that
    // is the state chosen.
    pendingFogActivation = true;
  }
  SaveFogState(true);
}

void SettingsMenu::CalidadBaja() {
  // Without this, a retry left over from high quality could turn the fog back on a few frames
  // after the player chose low.
  pendingFogActivation = false;
  ApplyLowQuality();
  SaveQualitySettings(0);
  UpdateButtonColors(0);
}

void SettingsMenu::CalidadMedia() {
  pendingFogActivation = false;
  ApplyMediumQuality();
  SaveQualitySettings(1);
  UpdateButtonColors(1);
}

void SettingsMenu::CalidadAlta() {
  ApplyHighQuality();
  SaveQualitySettings(2);
  UpdateButtonColors(2);
}

// All three buttons go back to normal before one is highlighted, so two never look selected. A
// level outside 0 to 2 highlights none.
void SettingsMenu::UpdateButtonColors(int activeLevel) {
  Button* buttons[] = {lowQualityButton.get(), mediumQualityButton.get(), highQualityButton.get()};
  for (Button* b : buttons) SetButtonColor(b, normalButtonColor);
  if (activeLevel >= 0 && activeLevel <= 2) SetButtonColor(buttons[activeLevel], selectedButtonColor);
}

void SettingsMenu::ResetToDefaultSettings() {
  // The reset ends on medium, which has no fog, so a waiting activation must not survive it.
  pendingFogActivation = false;
  Settings& store = Settings::global();
  store.deleteKey(SENSITIVITY_KEY);
  store.deleteKey(SCALED_SENSITIVITY_KEY);
  SaveQualitySettings(1);
  SaveFogState(false);
  store.save();
  putOnSlider(defaultSensitivity);
  showSensitivity(defaultSensitivity);
  ApplySensitivity(defaultSensitivity);
  ApplyMediumQuality();
  UpdateButtonColors(1);
}

// ---- the delayed fog activation

void SettingsMenu::onFrame() {
  if (pendingFogActivation) TryPendingFogActivation();
}

// Counts only the frames in which an activation is pending and acts on every tenth: frames 10, 20
// and 30 are attempts 1, 2 and 3. The wait also gives the controller's own start, which turns the
// fog off, time to run first.
void SettingsMenu::TryPendingFogActivation() {
  ++frameCount;
  if (frameCount % 10 != 0) return;
  const int attempt = frameCount / 10;
  if (attempt > retryFogActivationCount) return;
  log::info(fmt::format("Intento {} de activar niebla", attempt));
  // Searched for again because the controller may have appeared since the last attempt.
  if (!fogController) fogController = world().findComponent<FogController>();
  if (fogController) {
    log::info("SettingsMenu: activando la niebla desde la comprobación por frame");
    fogController->ToggleFogFeature(true);
    SaveFogState(true);
    pendingFogActivation = false;
  }
  if (attempt >= retryFogActivationCount) {
    pendingFogActivation = false;
    log::warning("Se alcanzó el límite de intentos para activar la niebla");
  }
}

// ---- the panel

void SettingsMenu::ToggleSettingsPanel() {
  // Requests made during an animation are dropped, not queued, so opening and closing never run
  // against each other.
  if (isAnimating || !settingsPanel) return;
  if (isPanelOpen) panelAnimation_.start(CloseSettingsPanel(), "CloseSettingsPanel");
  else panelAnimation_.start(OpenSettingsPanel(), "OpenSettingsPanel");
}

// Moves the scale from one value to the other along the curve, in real time, so it is meant to run
// even while game time is stopped. The eased value is clamped, so a curve that overshoots cannot
// push the panel past either end: from 0.5 to 1, an eased 0.5 gives 0.75. The panel is checked at
// each step because it may go away during the wait.
Routine SettingsMenu::animatePanel(Vec3 from, Vec3 to) {
  co_await Over(
      animationDuration, Clock::Real,
      [&](float t) {
        if (!settingsPanel) return;
        const float eased = std::clamp(animationCurve.evaluate(t), 0.f, 1.f);
        settingsPanel->transform().setLocalScale(from + (to - from) * eased);
      },
      FirstFrame::ShowsStart);
}

Routine SettingsMenu::OpenSettingsPanel() {
  isAnimating = true;
  // Set before the animation, so a disable halfway through already counts the panel as open.
  isPanelOpen = true;
  settingsPanel->setActive(true);
  settingsPanel->transform().setLocalScale(closedScale);
  settingsPanel->transform().setLocalPosition(originalPosition);
  co_await animatePanel(closedScale, openScale);
  // The curve need not end at exactly 1, so the final scale is set outright.
  if (settingsPanel) settingsPanel->transform().setLocalScale(openScale);
  isAnimating = false;
}

Routine SettingsMenu::CloseSettingsPanel() {
  isAnimating = true;
  isPanelOpen = false;
  co_await animatePanel(openScale, closedScale);
  if (settingsPanel) {
    settingsPanel->transform().setLocalScale(closedScale);
    // Hidden only after shrinking; done earlier, the closing animation would not be seen.
    settingsPanel->setActive(false);
  }
  isAnimating = false;
}

void SettingsMenu::onDisable() {
  // A routine cut short by the disable would leave the panel half grown and every later
  // request ignored.
  isAnimating = false;
  // An opening that was cut short jumps to its full size here.
  if (isPanelOpen && settingsPanel) settingsPanel->transform().setLocalScale(openScale);
}

// Gives the panel back the scale and position it had before ConfigureUI. If start never ran,
// nothing was recorded and the panel is left as it is.
void SettingsMenu::onDestroy() {
  if (!configured_ || !settingsPanel) return;
  settingsPanel->transform().setLocalScale(originalScale);
  settingsPanel->transform().setLocalPosition(originalPosition);
}
