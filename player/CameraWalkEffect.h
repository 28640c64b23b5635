#pragma once
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"

namespace eng {
class CharacterController;
}

// On the player's camera: bobs it up and down and sways it sideways while the body walks,
// faster and stronger with speed, and eases it back to rest when the body stops. The speed is
// measured from the body's own movement, so any mover will do.
class CameraWalkEffect : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::CharacterController> characterController;  // searched on the camera's parents if unset
  float walkingBounceMagnitude = 0.05f;
  float walkingSidewaySway = 0.08f;
  float smoothDampTime = 0.1f;
  float speedThreshold = 0.1f;          // units per second
  float stepFrequencyMultiplier = 2.5f; // cycles per second at maxWalkSpeed
  float maxWalkSpeed = 5;
  float minBobFrequency = 1.5f;
  eng::Curve bobIntensityCurve = eng::Curve::easeInOut(0, 0, 1, 1);

  void SetStepFrequency(float multiplier);
  void SetEffectIntensity(float bounceMagnitude, float sideWaySway);

  // For tests and the debug overlay.
  float currentSpeed() const { return speed; }
  float walkCycle() const { return cycle; }
  bool walking() const { return wasWalking; }

 protected:
  void onStart() override;
  void onAfterFrame() override;

 private:
  float cycle = 0;
  eng::Vec3 restPosition{0};
  eng::Vec3 targetPosition{0};
  eng::Vec3 smoothVelocity{0};
  bool wasWalking = false;
  eng::Vec3 lastBodyPosition{0};
  float speed = 0;
};
