#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

// Makes a held torch trail the player's turning and the camera's pitching: each frame's turn
// pushes it the other way, limited, and it eases back when the view is still.
class FlashlightRotationLag : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::SceneObject> playerTransform;  // the torch's parent when not set
  eng::Ref<eng::SceneObject> cameraTransform;  // the main camera, else the player, when not set
  float horizontalLagAmount = 0.5f;
  float maxHorizontalLagAngleLeft = 30;
  float maxHorizontalLagAngleRight = 30;
  float verticalLagAmount = 0.5f;
  float maxVerticalLagAngleUp = 30;
  float maxVerticalLagAngleDown = 30;
  float returnSpeed = 3;
  float smoothFactor = 8;

  void SetParameters(float hLagAmount, float hLagAngleLeft, float hLagAngleRight, float vLagAmount, float vLagAngleUp,
                     float vLagAngleDown, float returnRate);

  eng::Vec2 lag() const { return {currentHorizontalLag, currentVerticalLag}; }

 protected:
  void onStart() override;
  void onAfterFrame() override;

 private:
  float pitch() const;
  static float react(float lag, float change, float amount, float maxPositive, float maxNegative, float returnFraction);

  eng::Quat initialRotation{1, 0, 0, 0};
  float previousYaw = 0, previousPitch = 0;
  float currentHorizontalLag = 0, currentVerticalLag = 0;
};
