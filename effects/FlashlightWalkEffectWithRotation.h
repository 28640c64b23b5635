#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class CharacterController;
}

// Sways a held torch with the player's steps, faster and wider with speed, and settles it
// back when he stops.
class FlashlightWalkEffectWithRotation : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::CharacterController> characterController;  // the nearest one up the parents when not set
  float lateralMoveAmount = 0.02f;
  float verticalMoveAmount = 0.015f;
  float verticalRotationAmount = 3;
  float baseStepFrequency = 2;
  float speedInfluence = 0.5f;
  float normalizedSpeed = 3;
  float smoothFactor = 10;
  float speedThreshold = 0.01f;

  void SetParameters(float lateralMove, float verticalMove, float rotationAmount);

 protected:
  void onStart() override;
  void onAfterFrame() override;

 private:
  eng::Vec3 initialPosition{0};
  eng::Quat initialRotation{1, 0, 0, 0};
  float walkingTime = 0;
  eng::Vec3 lastPosition{0};
  eng::Vec3 velocity{0};
  bool wasWalking = false;
};
