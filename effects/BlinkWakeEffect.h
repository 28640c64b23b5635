#pragma once
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/routine_scope.h"
#include "engine/input/input_event.h"

namespace eng {
class Image;
}

// The player's eyes opening at the start of a level: a black eyelid over the whole screen
// closes and opens in short blinks that grow slower while the pauses between them grow
// shorter, then one long blink, and the view is left open. Everything runs in game time, so
// with the game stopped the eyes stay as they are.
class BlinkWakeEffect : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::Image> blackOverlay;  // the image on this object when not set; only its alpha changes
  eng::Curve blinkCurve = eng::Curve::easeInOut(0, 1, 1, 0);
  int initialBlinks = 5;
  float blinkSpeed = 0.3f;  // seconds of the first short blink
  float finalOpenDelay = 1;
  bool startAwake = true;
  bool autoStart = false;
  eng::Key testKey = eng::Key::Space;

  void StartWakeUp();
  void GoToSleep();
  void StopWakeUp();
  void ResetToSleep();
  void ResetToAwake();
  bool IsWaking() const { return isWaking; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  eng::Routine WakeUpSequence();
  eng::Routine ShortBlink(float duration);
  eng::Routine LongBlink(float duration);
  eng::Routine AnimateOverlay(float from, float to, float duration);
  void SetOverlayAlpha(float alpha);
  float overlayAlpha() const;

  eng::RoutineSlot wakeRoutine{*this};
  bool isWaking = false;
};
