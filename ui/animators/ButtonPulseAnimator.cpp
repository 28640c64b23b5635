/*
 * Swings an element's local scale around the scale it had at creation. onCreate records that
 * scale, onEnable may start the Pulse routine, and Pulse writes a new multiple of it each frame
 * until it is stopped or the element is gone. Without a RectTransform, starting and resetting do
 * nothing.
 */
#include "ui/animators/ButtonPulseAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/rect_transform.h"

using namespace eng;

ENG_COMPONENT(ButtonPulseAnimator) {
  t.field("minScale", &ButtonPulseAnimator::minScale);
  t.field("maxScale", &ButtonPulseAnimator::maxScale);
  t.field("animationSpeed", &ButtonPulseAnimator::animationSpeed);
  t.field("animateOnEnable", &ButtonPulseAnimator::animateOnEnable);
  t.field("ignoreTimeScale", &ButtonPulseAnimator::ignoreTimeScale);
  t.field("smoothTransition", &ButtonPulseAnimator::smoothTransition);
  t.op("StartPulseAnimation", &ButtonPulseAnimator::StartPulseAnimation);
  t.op("StopPulseAnimation", &ButtonPulseAnimator::StopPulseAnimation);
  t.op("SetAnimationSpeed", &ButtonPulseAnimator::SetAnimationSpeed);
  t.op("ResetScale", &ButtonPulseAnimator::ResetScale);
}

void ButtonPulseAnimator::onCreate() {
  rect_ = getComponent<RectTransform>();
  if (!rect_) {
    log::error("ButtonPulseAnimator: necesita un RectTransform en su objeto");
    return;
  }
  // Read once, before any pulse: read again during a swing, it would take a scaled value as the
  // new rest size.
  restScale_ = rect_->transform().localScale();
}

void ButtonPulseAnimator::onEnable() {
  if (animateOnEnable && rect_) StartPulseAnimation();
}

void ButtonPulseAnimator::onDisable() {
  // The pulse stops first, so that it cannot write another scale after the reset.
  pulse_.stop();
  ResetScale();
}

void ButtonPulseAnimator::StartPulseAnimation() {
  if (rect_) pulse_.start(Pulse(), "Pulse");
}

void ButtonPulseAnimator::StopPulseAnimation() { pulse_.stop(); }

void ButtonPulseAnimator::ResetScale() {
  if (rect_) rect_->transform().setLocalScale(restScale_);
}

Routine ButtonPulseAnimator::Pulse() {
  rect_->transform().setLocalScale(restScale_ * minScale);
  float clock = 0;
  bool growing = true;
  while (rect_) {
    const float dt = ignoreTimeScale ? world().time().unscaledDelta() : world().time().delta();
    clock += dt * animationSpeed;
    float factor;
    if (smoothTransition) {
      // The sine is moved from -1..1 to 0..1 before it picks the factor: with 0.9 and 1.1, a sine
      // of 0 gives 0.5 and a factor of 1.0.
      factor = minScale + std::clamp(0.5f * std::sin(clock) + 0.5f, 0.f, 1.f) * (maxScale - minScale);
    } else {
      const float c = std::clamp(clock, 0.f, 1.f);
      factor = growing ? minScale + c * (maxScale - minScale) : maxScale + c * (minScale - maxScale);
      // Each leg ends when the clock reaches 1, half a second at speed 2, and the next runs the
      // other way.
      if (clock >= 1) {
        clock = 0;
        growing = !growing;
      }
    }
    rect_->transform().setLocalScale(restScale_ * factor);
    co_await NextFrame();
  }
}
