#pragma once
#include "engine/core/component.h"

namespace eng {
class Camera;
class PostProcessVolume;
}  // namespace eng

// Puts the player's brightness and field of view on a scene: the brightness as stops of
// exposure on top of the scene's own grade, the field of view on the player's camera.
class ViewSettings : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::PostProcessVolume> postProcessVolume;
  eng::Ref<eng::Camera> playerCamera;

  // Reads both settings again (the settings panel changed one).
  void Apply();

 protected:
  void onStart() override;

 private:
  float designedExposure_ = 0;
  bool recorded_ = false;
};
