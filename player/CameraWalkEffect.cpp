/*
 * Turns the distance the body covered since the last frame into a speed, and the speed into a
 * small offset of the camera around its rest position. The rest position is taken once at the
 * start, so the camera must stand at its resting place by then. The camera eases towards the
 * offset while the body walks on the ground, and back to rest otherwise.
 */
#include "player/CameraWalkEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(CameraWalkEffect) {
  t.field("characterController", &CameraWalkEffect::characterController);
  t.field("walkingBounceMagnitude", &CameraWalkEffect::walkingBounceMagnitude);
  t.field("walkingSidewaySway", &CameraWalkEffect::walkingSidewaySway);
  t.field("smoothDampTime", &CameraWalkEffect::smoothDampTime).atLeast(0);
  t.field("speedThreshold", &CameraWalkEffect::speedThreshold).atLeast(0);
  t.field("stepFrequencyMultiplier", &CameraWalkEffect::stepFrequencyMultiplier);
  t.field("maxWalkSpeed", &CameraWalkEffect::maxWalkSpeed).above(0);
  t.field("minBobFrequency", &CameraWalkEffect::minBobFrequency);
  t.field("bobIntensityCurve", &CameraWalkEffect::bobIntensityCurve);
  t.op("SetStepFrequency", &CameraWalkEffect::SetStepFrequency);
}

// The floor of 0.5 holds for callers of this method; the scene field sets the value without it.
void CameraWalkEffect::SetStepFrequency(float multiplier) { stepFrequencyMultiplier = std::max(multiplier, 0.5f); }

void CameraWalkEffect::SetEffectIntensity(float bounceMagnitude, float sideWaySway) {
  walkingBounceMagnitude = std::clamp(bounceMagnitude, 0.f, 0.2f);
  walkingSidewaySway = std::clamp(sideWaySway, 0.f, 0.2f);
}

void CameraWalkEffect::onStart() {
  // 1.1 The body is usually the camera's parent.
  if (!characterController) characterController = object().getComponentInParent<CharacterController>();
  if (!characterController) {
    log::error("CameraWalkEffect: no se encontró ningún CharacterController; asigna uno al componente.");
    setEnabled(false);
    return;
  }
  // 1.2
  restPosition = transform().localPosition();
  targetPosition = restPosition;
  // Without this the first frame would measure the distance from the world's origin and see a huge
  // speed.
  lastBodyPosition = characterController->transform().position();
  // 1.3
  if (bobIntensityCurve.empty())
    bobIntensityCurve = Curve{{0, 0, 0, 0}, {0.3f, 0.5f, 1.5f, 1.5f}, {1, 1, 0, 0}};
}

void CameraWalkEffect::onAfterFrame() {
  if (!characterController) return;
  const float dt = world().time().delta();
  // With game time stopped there is no speed to measure, and nothing may move.
  if (dt <= 0) return;

  // 2.1
  const Vec3 body = characterController->transform().position();
  // The length takes in height as well, so climbing counts as walking speed; a fall is kept out by
  // the grounded test below.
  speed = glm::length(body - lastBodyPosition) / dt;
  lastBodyPosition = body;

  // 2.2
  if (speed > speedThreshold && characterController->isGrounded()) {
    const float f = std::clamp(speed / maxWalkSpeed, 0.f, 1.f);
    const float intensity = bobIntensityCurve.evaluate(f);
    // With the defaults, 2.5 units per second gives f = 0.5 and 1.25 cycles per second, raised to
    // the minimum of 1.5; full speed gives 2.5.
    const float frequency = std::max(stepFrequencyMultiplier * f, minBobFrequency);
    // At cycle 0 both waves are at zero, so a new walk starts from the rest position without a
    // jump.
    if (!wasWalking) cycle = 0;
    cycle += frequency * dt;
    const float angle = cycle * 2 * std::numbers::pi_v<float>;
    // Sideways a quarter turn ahead of the bounce: the camera runs along a slanted line,
    // down-right to up-left, once per cycle.
    const Vec3 offset(walkingSidewaySway * intensity * std::cos(angle + std::numbers::pi_v<float> / 2),
                      walkingBounceMagnitude * intensity * std::sin(angle), 0);
    targetPosition = restPosition + offset;
    wasWalking = true;
  } else {
    // 2.3
    targetPosition = restPosition;
    wasWalking = false;
  }

  // 2.4
  transform().setLocalPosition(eng::smoothDamp(transform().localPosition(), targetPosition, smoothVelocity, smoothDampTime, dt));
}
