/*
 * Declares the component that turns the settings panel's controls into stored and applied choices.
 * The public operations pick a quality, reset, save single values and toggle the panel, while
 * private helpers load, apply and show them. Opening and closing are routines, so they can spread
 * over several frames, and panelOpen() and animating() let others ask where the panel stands.
 * BackKey depends on that: it asks panelOpen() first and toggles only an open panel.
 */
#pragma once
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/routine_scope.h"

namespace eng {
class Button;
class PostProcessVolume;
class Slider;
class Text;
}  // namespace eng
class FogController;
class PlayerLook;

// The player's settings panel: look sensitivity, a three-step graphics quality (bloom, depth of
// field and fog) and the panel that grows open and shrinks shut, in real time so that it also
// works over the paused game. Everything chosen is kept in the settings store at once.
class SettingsMenu : public eng::Component {
 public:
  // A level is also passed as a plain int, to SaveQualitySettings for one, so reordering the names
  // must not change their numbers.
  enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

  // Names in the settings store: changing one of these strings leaves the values players saved
  // under the old name unread.
  static constexpr const char* SENSITIVITY_KEY = "MouseSensitivity";
  static constexpr const char* SCALED_SENSITIVITY_KEY = "ScaledSensitivity";
  static constexpr const char* QUALITY_LEVEL_KEY = "GraphicsQualityLevel";
  static constexpr const char* FOG_ENABLED_KEY = "FogEnabled";

  // Tunable.
  eng::Ref<FogController> fogController;
  eng::Ref<eng::PostProcessVolume> postProcessVolume;
  eng::Ref<eng::SceneObject> settingsPanel;
  eng::Ref<eng::Slider> sensitivitySlider;
  eng::Ref<eng::Text> sensitivityValueText;
  eng::Ref<eng::Button> lowQualityButton, mediumQualityButton, highQualityButton;
  eng::Color selectedButtonColor{0.2f, 0.8f, 0.2f, 1};
  eng::Color normalButtonColor{1, 1, 1, 1};
  eng::Ref<PlayerLook> cameraRotationScript;
  float defaultSensitivity = 50;
  float minSensitivity = 0;
  float maxSensitivity = 100;
  float sensitivityMultiplier = 0.2f;
  bool resetToDefaultOnStart = false;
  int retryFogActivationCount = 3;
  float animationDuration = 0.3f;  // real seconds
  eng::Curve animationCurve = eng::Curve::easeInOut(0, 0, 1, 1);
  eng::Vec3 closedScaleFactor{0.1f, 0.1f, 0.1f};

  void CalidadBaja();
  void CalidadMedia();
  void CalidadAlta();
  void ResetToDefaultSettings();
  void OnResetButtonPressed() { ResetToDefaultSettings(); }
  // BackKey calls this while panelOpen() is true and expects the panel to close; if panelOpen()
  // stayed true, further presses would never reach the menu beneath.
  void ToggleSettingsPanel();
  void SaveSensitivity();
  void SaveQualitySettings(int level);
  void SaveFogState(bool enabled);
  template <class Override>
  void SetEffectState(bool isActive);

  // For tests and the HUD.
  bool panelOpen() const { return isPanelOpen; }
  bool animating() const { return isAnimating; }
  bool fogActivationPending() const { return pendingFogActivation; }

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void ConfigureUI();
  void LoadSensitivity();
  void LoadQualitySettings();
  void OnSensitivityChanged(float value);
  void ApplySensitivity(float percent);
  void ApplyLowQuality();
  void ApplyMediumQuality();
  void ApplyHighQuality();
  void UpdateButtonColors(int activeLevel);
  void showSensitivity(float percent);
  void putOnSlider(float percent);
  void TryPendingFogActivation();
  eng::Routine OpenSettingsPanel();
  eng::Routine CloseSettingsPanel();
  // The scales come by value: a coroutine copies such parameters into its frame, so they outlive
  // the caller's variables across each wait.
  eng::Routine animatePanel(eng::Vec3 from, eng::Vec3 to);

  bool isAnimating = false;
  bool isPanelOpen = false;
  eng::Vec3 originalScale{1, 1, 1};
  eng::Vec3 originalPosition{0, 0, 0};
  eng::Vec3 openScale{1, 1, 1};
  eng::Vec3 closedScale{0.1f, 0.1f, 0.1f};
  bool pendingFogActivation = false;
  int frameCount = 0;
  bool configured_ = false;
  // Declared last and so destroyed first, while the fields a routine may use still exist.
  eng::RoutineSlot panelAnimation_{*this};
};
