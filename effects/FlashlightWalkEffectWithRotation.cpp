/*
 * Measures the walking speed from how far the character moved, and swings the torch around its
 * rest pose with a sine and a cosine of one step clock. onStart records the rest pose and the
 * first position. onAfterFrame either advances the clock and follows the swing, or resets the
 * clock and eases home. Both branches share the damping velocity, so the change from walking to
 * standing has no jerk.
 */
#include "effects/FlashlightWalkEffectWithRotation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(FlashlightWalkEffectWithRotation) {
  t.field("characterController", &FlashlightWalkEffectWithRotation::characterController);
  t.field("lateralMoveAmount", &FlashlightWalkEffectWithRotation::lateralMoveAmount);
  t.field("verticalMoveAmount", &FlashlightWalkEffectWithRotation::verticalMoveAmount);
  t.field("verticalRotationAmount", &FlashlightWalkEffectWithRotation::verticalRotationAmount);
  t.field("baseStepFrequency", &FlashlightWalkEffectWithRotation::baseStepFrequency);
  t.field("speedInfluence", &FlashlightWalkEffectWithRotation::speedInfluence);
  t.field("normalizedSpeed", &FlashlightWalkEffectWithRotation::normalizedSpeed);
  t.field("smoothFactor", &FlashlightWalkEffectWithRotation::smoothFactor);
  t.field("speedThreshold", &FlashlightWalkEffectWithRotation::speedThreshold);
}

void FlashlightWalkEffectWithRotation::onStart() {
  if (!characterController)
    if (Transform* parent = transform().parent()) characterController = parent->object().getComponentInParent<CharacterController>();
  if (!characterController) {
    log::error("Asigna un CharacterController a " + object().name());
    setEnabled(false);
    return;
  }
  initialPosition = transform().localPosition();
  initialRotation = transform().localRotation();
  // Starting from the real position keeps the first frame from measuring a huge speed.
  lastPosition = characterController->transform().position();
}

void FlashlightWalkEffectWithRotation::onAfterFrame() {
  if (!characterController) return;
  const float dt = world().time().delta();
  if (dt <= 0) return;  // a stopped game holds the torch still
  const Vec3 now = characterController->transform().position();
  // Height is left out, so falling or riding a lift does not count as walking.
  const float speed = glm::length(Vec2(now.x - lastPosition.x, now.z - lastPosition.z)) / dt;
  lastPosition = now;
  const float follow = clamp01(dt * smoothFactor);
  if (speed > speedThreshold && characterController->isGrounded()) {
    if (!wasWalking) walkingTime = 0;
    const float k = speed / normalizedSpeed;
    // At a speed of 3 with the defaults, k is 1 and the rate is 2 * 1.5 = 3. The floor of three
    // quarters of the base matters when speedInfluence is negative.
    const float rate = std::max(baseStepFrequency * (1 + k * speedInfluence), 0.75f * baseStepFrequency);
    walkingTime += dt * rate;
    // The clock is multiplied by pi, so a full side-to-side swing takes 2 units of walkingTime, or
    // two thirds of a second at a rate of 3.
    const float s = std::sin(glm::pi<float>() * walkingTime), c = std::cos(glm::pi<float>() * walkingTime);
    // Bounds the width of the swing but not its pace: k of 0.2 still sways at 0.7, and k of 4
    // stops at 1.5.
    const float m = std::clamp(k, 0.7f, 1.5f);
    const Vec3 target = initialPosition + Vec3(lateralMoveAmount * s * m, verticalMoveAmount * c * m, 0);
    transform().setLocalPosition(smoothDamp(transform().localPosition(), target, velocity, 1 / smoothFactor, dt));
    const Vec3 e = quatToEuler(initialRotation);
    // The tilt uses the same sine as the sideways move, so the two peak together.
    transform().setLocalRotation(glm::slerp(transform().localRotation(), eulerToQuat({e.x + m * verticalRotationAmount * s, e.y, e.z}), follow));
    wasWalking = true;
  } else {
    transform().setLocalPosition(smoothDamp(transform().localPosition(), initialPosition, velocity, 1 / smoothFactor, dt));
    transform().setLocalRotation(glm::slerp(transform().localRotation(), initialRotation, follow));
    walkingTime = 0;
    wasWalking = false;
  }
}

void FlashlightWalkEffectWithRotation::SetParameters(float lateralMove, float verticalMove, float rotationAmount) {
  lateralMoveAmount = std::clamp(lateralMove, 0.f, 0.1f);
  verticalMoveAmount = std::clamp(verticalMove, 0.f, 0.1f);
  verticalRotationAmount = std::clamp(rotationAmount, 0.f, 10.f);
}
