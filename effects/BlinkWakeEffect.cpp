/*
 * Plays opening and closing eyes by changing the alpha of one overlay image from routines. The
 * wake sequence runs in wakeRoutine as a chain of awaited blinks and pauses, each blink made of
 * AnimateOverlay calls, and isWaking keeps a second one from starting. Stopping the routine skips
 * the sequence's last lines, so the code that stops it must clear isWaking itself.
 */
#include "effects/BlinkWakeEffect.h"

#include <algorithm>

#include "engine/core/over.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/image.h"
#include "game/Flashing.h"

using namespace eng;

ENG_COMPONENT(BlinkWakeEffect) {
  t.field("blackOverlay", &BlinkWakeEffect::blackOverlay);
  t.field("blinkCurve", &BlinkWakeEffect::blinkCurve);
  t.field("initialBlinks", &BlinkWakeEffect::initialBlinks);
  t.field("blinkSpeed", &BlinkWakeEffect::blinkSpeed);
  t.field("finalOpenDelay", &BlinkWakeEffect::finalOpenDelay);
  t.field("startAwake", &BlinkWakeEffect::startAwake);
  t.field("autoStart", &BlinkWakeEffect::autoStart);
  t.field("testKey", &BlinkWakeEffect::testKey);
  t.op("StartWakeUp", &BlinkWakeEffect::StartWakeUp);
  t.op("GoToSleep", &BlinkWakeEffect::GoToSleep);
  t.op("StopWakeUp", &BlinkWakeEffect::StopWakeUp);
  t.op("ResetToSleep", &BlinkWakeEffect::ResetToSleep);
  t.op("ResetToAwake", &BlinkWakeEffect::ResetToAwake);
}

void BlinkWakeEffect::SetOverlayAlpha(float alpha) {
  if (blackOverlay) blackOverlay->color.a = std::clamp(alpha, 0.f, 1.f);
}

float BlinkWakeEffect::overlayAlpha() const { return blackOverlay ? blackOverlay->color.a : 0.f; }

void BlinkWakeEffect::onStart() {
  if (!blackOverlay) blackOverlay = getComponent<Image>();
  SetOverlayAlpha(startAwake ? 0.f : 1.f);
  if (autoStart && !startAwake) StartWakeUp();
}

void BlinkWakeEffect::onFrame() {
  if (!isWaking && world().service<Input>().keyWentDown(testKey)) StartWakeUp();
}

void BlinkWakeEffect::StartWakeUp() {
  if (isWaking) return;
  wakeRoutine.start(WakeUpSequence(), "WakeUpSequence");
}

void BlinkWakeEffect::GoToSleep() {
  wakeRoutine.stop();
  isWaking = false;
  // Not held: nothing stops it but the component's end.
  startRoutine(AnimateOverlay(overlayAlpha(), 1, 1), "GoToSleep");
}

void BlinkWakeEffect::StopWakeUp() {
  wakeRoutine.stop();
  isWaking = false;
}

// The sequence is stopped first, or its next step would overwrite the alpha set here.
void BlinkWakeEffect::ResetToSleep() {
  StopWakeUp();
  SetOverlayAlpha(1);
}

void BlinkWakeEffect::ResetToAwake() {
  StopWakeUp();
  SetOverlayAlpha(0);
}

Routine BlinkWakeEffect::AnimateOverlay(float from, float to, float duration) {
  co_await Over(duration, Clock::Game, [&](float t) {
    SetOverlayAlpha(from + (to - from) * std::clamp(blinkCurve.evaluate(t), 0.f, 1.f));
  });
  // Sets the exact end value whatever the curve gave last, so the next stage starts from a known
  // alpha.
  SetOverlayAlpha(to);
}

// With flashing reduced a short blink only half-closes the eyes, and never faster than the least
// gap between two flashes.
Routine BlinkWakeEffect::ShortBlink(float duration) {
  const float closed = flashing::soften(0, 1), half = flashing::atLeastGap(duration) / 2;
  co_await AnimateOverlay(0, closed, half);
  co_await AnimateOverlay(closed, 0, half);
}

// The shares 0.3, 0.4 and 0.3 add up to the duration: for 0.9 seconds, 0.27 closing, 0.36 shut and
// 0.27 opening.
Routine BlinkWakeEffect::LongBlink(float duration) {
  co_await AnimateOverlay(0, 1, 0.3f * duration);
  co_await Seconds(0.4f * duration);
  co_await AnimateOverlay(1, 0, 0.3f * duration);
}

Routine BlinkWakeEffect::WakeUpSequence() {
  isWaking = true;
  SetOverlayAlpha(0);
  co_await Seconds(0.1);
  for (int i = 0; i < initialBlinks; ++i) {
    // With the defaults the requested lengths grow from 0.3 to 0.54 seconds (1.8 * 0.3 at i = 4);
    // ShortBlink may lengthen them.
    co_await ShortBlink((1 + 0.2f * i) * blinkSpeed);
    // With five blinks the pauses are 0.8, 0.68, 0.56, 0.44 and 0.32 seconds. With initialBlinks
    // at 0 the loop body never runs, so nothing is divided by zero.
    co_await Seconds(0.8f - 0.6f * std::min(static_cast<float>(i) / initialBlinks, 1.f));
  }
  co_await LongBlink(3 * blinkSpeed);
  co_await Seconds(finalOpenDelay);
  SetOverlayAlpha(0);
  isWaking = false;
}
