#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine_scope.h"

namespace eng {
class RectTransform;
}

// Makes a button breathe: its scale swings between two factors while it is shown, in real time
// by default so that it goes on over the paused game.
class ButtonPulseAnimator : public eng::Component {
 public:
  // Tunable.
  float minScale = 0.9f;  // of the element's scale when it was made
  float maxScale = 1.1f;
  float animationSpeed = 2;
  bool animateOnEnable = true;
  bool ignoreTimeScale = true;
  bool smoothTransition = true;  // a sine swing; off, a linear back and forth

  void StartPulseAnimation();
  void StopPulseAnimation();
  void SetAnimationSpeed(float speed) { animationSpeed = speed; }
  void ResetScale();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  eng::Routine Pulse();

  eng::Ref<eng::RectTransform> rect_;
  eng::Vec3 restScale_{1, 1, 1};
  eng::RoutineSlot pulse_{*this};
};
