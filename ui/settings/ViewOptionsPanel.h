#pragma once
#include "engine/core/component.h"

namespace eng {
class Button;
class Slider;
class Text;
}  // namespace eng
class BrightnessCalibration;
class PlayerLook;
class ViewSettings;

// The settings panel's options beyond the look speed and the quality: field of view, inverted
// look, captions, the frame-rate counter, and the way back to the brightness screen.
class ViewOptionsPanel : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::Slider> fieldOfViewSlider;
  eng::Ref<eng::Text> fieldOfViewText;
  eng::Ref<eng::Text> invertLookText;
  eng::Ref<eng::Text> captionsText;
  eng::Ref<eng::Text> showFpsText;
  eng::Ref<eng::Button> brightnessButton;     // shown disabled where the scene has no brightness screen
  eng::Ref<ViewSettings> viewSettings;        // searched for in the scene when not set
  eng::Ref<BrightnessCalibration> calibration; // searched for in the scene when not set

  void ToggleInvertLook();
  void ToggleCaptions();
  void ToggleShowFps();
  void OpenBrightness();
  // The settings panel's RESET for these options: each back to its default, at once. The
  // brightness stays: it is the first start's calibration, not a choice on this panel.
  void ResetOptions();

 protected:
  void onStart() override;

 private:
  void showFieldOfView(float degrees);
  void showSwitches();
  void applyInvertLook(bool inverted);
  void refreshCaptions();
  void refreshFpsCounters();
};
