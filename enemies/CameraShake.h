#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine_scope.h"

// Sits on the player's camera (or a pivot above it) and plays the jolt of a heavy blow landing
// near the player: a kick away from the blow, a noisy vibration that dies down, and a smooth
// return to the rest pose recorded before the first frame. It works in the camera's local
// space, in game time, so a paused game holds the shake where it is. Each blow also buzzes the
// device, where it has a way to.
class CameraShake : public eng::Component {
 public:
  void HammerImpact(float duration, float impactMagnitude, eng::Vec3 impactDirection, float vibrationStrength,
                    float recoverySpeed);
  void HammerImpact(float duration, float impactMagnitude, float vibrationStrength);

  bool shaking() const { return isShaking; }

 protected:
  void onStart() override;
  // A camera switched off mid-shake is left at rest, not tilted where the shake stopped.
  void onDisable() override;

 private:
  eng::Routine ImpactWithVibrationEffect(float duration, float impactMagnitude, eng::Vec3 impactDirection,
                                         float vibrationStrength, float recoverySpeed);
  void applyEuler(const eng::Vec3& degrees);
  auto gameTimeMoves() const;

  eng::Vec3 originalPosition{0};
  eng::Quat originalRotation{1, 0, 0, 0};
  bool isShaking = false;
  // One shake at a time: a new blow starts over from the kick.
  eng::RoutineSlot shake_{*this};
};
