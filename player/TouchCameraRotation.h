#pragma once
#include "engine/core/math.h"
#include "game/PlayerControls.h"

namespace eng {
struct Touch;
}

// Looking around with a finger dragged on the right part of the screen: sideways turns the
// player's body, up and down tilts the camera within limits. The left part belongs to the
// movement joystick. Its switch `girable` (whether touches turn the view at all) is turned by the
// game manager, the opening sequence and the close-up viewer.
class TouchCameraRotation : public PlayerLook {
 public:
  // Tunable. Without a player the component's own object turns; without a camera the main one tilts.
  eng::Ref<eng::SceneObject> playerTransform;
  eng::Ref<eng::SceneObject> cameraTransform;
  // Degrees per reference pixel of drag, times kDegreesPerPixel: the default 10 turns a 300-pixel
  // drag on a 1920 x 1080 screen by 50 degrees.
  float horizontalSensitivity = 2;
  float verticalSensitivity = 2;
  float minVerticalAngle = -60;  // looking up is negative
  float maxVerticalAngle = 60;
  float minSensitivity = 0.5f;
  float touchThreshold = 0.5f;  // fraction of the screen width where the look area begins

  void SetSensitivity(float sensitivity) override;
  void ResetCameraPosition();

  // Degrees the view turns for a reference pixel of drag at sensitivity 1, at any frame rate.
  static constexpr float kDegreesPerPixel = 1.f / 60;

  // For the HUD and tests.
  int lookFinger() const { return touchId; }
  float verticalAngle() const { return currentVerticalAngle; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  static constexpr float kStickDegreesPerSecond = 150;
  void LoadSavedSensitivity();
  void HandleTouchRotation();
  void HandleStickRotation();
  void applyDrag(const eng::Touch& touch);
  void setBoth(float sensitivity);

  int touchId = -1;
  eng::Vec2 previousTouchPosition{0, 0};
  float currentVerticalAngle = 0;
};
