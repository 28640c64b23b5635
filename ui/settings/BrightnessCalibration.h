#pragma once
#include "engine/core/component.h"

namespace eng {
class Image;
class Slider;
}  // namespace eng
class SimpleUIManager;
class ViewSettings;

// The first-start brightness screen: a dark mark on black that the player brightens until it
// is barely visible. It shows itself only while the store holds no brightness, and can be
// opened again from the settings.
class BrightnessCalibration : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::SceneObject> screen;     // the full-screen panel
  eng::Ref<eng::Slider> brightnessSlider;
  eng::Ref<eng::Image> mark;
  float markLevel = 0.025f;  // the mark's grey at brightness 0: the asylum's darkest detail
  eng::Ref<ViewSettings> viewSettings;   // the scene's own view, brightened with the mark
  // The opening screens (the studio card, the warning): held while the first start's screen is
  // up, and played from their start once it is confirmed, so that they are seen.
  eng::Ref<SimpleUIManager> openingScreens;

  void Open();
  // Keeps the chosen brightness and closes the screen.
  void Confirm();

 protected:
  void onStart() override;

 private:
  void showLevel(float stops);
  bool holdingScreens_ = false;
};
