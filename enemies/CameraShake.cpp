#include "enemies/CameraShake.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/perlin.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(CameraShake) {}

void CameraShake::onStart() {
  originalPosition = transform().localPosition();
  originalRotation = transform().localRotation();
}

void CameraShake::onDisable() {
  if (!isShaking) return;
  transform().setLocalPosition(originalPosition);
  transform().setLocalRotation(originalRotation);
  isShaking = false;
}

void CameraShake::HammerImpact(float duration, float impactMagnitude, Vec3 impactDirection, float vibrationStrength,
                               float recoverySpeed) {
  // A name short enough to live inside the string: a blow allocates nothing.
  shake_.start(ImpactWithVibrationEffect(duration, impactMagnitude, impactDirection, vibrationStrength, recoverySpeed),
               "HammerImpact");
}

void CameraShake::HammerImpact(float duration, float impactMagnitude, float vibrationStrength) {
  HammerImpact(duration, impactMagnitude, {0, -1, 0}, vibrationStrength, 1);
}

// Turns the camera in its own frame.
void CameraShake::applyEuler(const Vec3& degrees) {
  transform().setLocalRotation(transform().localRotation() * eulerToQuat(degrees));
}

// The frame waits of the shake hold while the game is paused, rather than jittering in place.
auto CameraShake::gameTimeMoves() const {
  return Until([this] { return world().time().delta() > 0; });
}

Routine CameraShake::ImpactWithVibrationEffect(float duration, float impactMagnitude, Vec3 impactDirection,
                                               float vibrationStrength, float recoverySpeed) {
  Random& random = Random::global();
  const float d = duration, M = impactMagnitude, V = vibrationStrength;
  if (glm::length(impactDirection) > 0) impactDirection = glm::normalize(impactDirection);
  // The slot has already stopped the shake this one replaces.
  isShaking = true;
  application::vibrate(std::clamp(V, 0.f, 1.f), static_cast<int>(d * 0.2f * 1000));

  // The kick.
  const Quat startRotation = transform().localRotation();
  float impactElapsed = 0;
  const float impactDuration = 0.2f * d;
  const Quat targetRotation =
      startRotation * eulerToQuat({impactDirection.y * -25 * M, impactDirection.x * -15 * M, random.range(-8.f, 8.f) * M});
  while (impactElapsed < impactDuration) {
    const float b = 1 - impactElapsed / impactDuration;
    transform().setLocalRotation(glm::slerp(startRotation, targetRotation, 1 - b * b * b));
    applyEuler(random.insideUnitSphere() * 0.05f * M * V);
    transform().setLocalPosition(originalPosition + random.insideUnitSphere() * 0.02f * M * V -
                                 impactDirection * M * b * 0.3f);
    impactElapsed += world().time().delta();
    co_await NextFrame();
    co_await gameTimeMoves();
  }

  // The vibration, in steps that shorten as it grows stronger.
  float vibrationElapsed = 0;
  const float vibrationDuration = 0.5f * d;
  float perlinNoiseTime = random.range(0.f, 100.f);
  const float perlinNoiseSpeed = 20 * V;
  const float perlinNoiseScale = 1.5f * V;
  Vec3 lastPos = transform().localPosition();
  Vec3 lastRot{0};
  const float reboundFactor = 0.3f * V;
  while (vibrationElapsed < vibrationDuration) {
    const float p = vibrationElapsed / vibrationDuration;
    const float c = std::clamp(p, 0.f, 1.f);
    const float s = 3 * c * c - 2 * c * c * c;
    const float m = (1 - 0.7f * p) * M * V;
    const Quat base = glm::slerp(targetRotation, originalRotation, 0.25f * s);
    perlinNoiseTime += world().time().delta() * perlinNoiseSpeed;
    const float t = perlinNoiseTime;
    const Vec3 noise{perlin(t, 0), perlin(0, t), perlin(t, t)};
    const Vec3 u = random.insideUnitSphere();
    Vec3 P = originalPosition + m * 0.1f * (u * 0.4f + 2.f * (noise - 0.5f) * perlinNoiseScale * 0.6f);
    P += (lastPos - P) * reboundFactor * random.value();
    transform().setLocalPosition(P);
    lastPos = P;
    const float rx = perlin(1.1f * t, 0.5f), ry = perlin(0.5f, 1.2f * t), rz = perlin(0.9f * t, 0.8f * t);
    const float a = random.range(-1.f, 1.f), bb = random.range(-1.f, 1.f), cc = random.range(-1.f, 1.f);
    Vec3 angles{2 * m * (2 * (rx - 0.5f) + 1.8f * m * a), 2 * m * (2 * (ry - 0.5f) + 1.8f * m * bb),
                2 * m * 0.7f * (2 * (rz - 0.5f) + 1.2f * m * cc)};
    angles += (lastRot - angles) * reboundFactor * 0.5f * random.value();
    transform().setLocalRotation(base * eulerToQuat(angles));
    lastRot = angles;
    // A step can last no less than a frame, so the phase counts the time that really passed:
    // it lasts its half of the shake at any frame rate, only sampled more finely at higher ones.
    const float w = 0.016f - 0.011f * std::clamp(m * 0.25f, 0.f, 1.f);
    const double stepStart = world().time().time();
    co_await Seconds(w);
    vibrationElapsed += static_cast<float>(world().time().time() - stepStart);
  }

  // The return to rest, with a tremor that fades as it gets there.
  float recoveryElapsed = 0;
  const float recoveryDuration = 0.3f * d;
  const Quat vibrationEndRotation = transform().localRotation();
  const Vec3 vibrationEndPosition = transform().localPosition();
  while (recoveryElapsed < recoveryDuration) {
    const float p = std::clamp(recoveryElapsed / recoveryDuration * recoverySpeed, 0.f, 1.f);
    const float s = 3 * p * p - 2 * p * p * p;
    transform().setLocalRotation(glm::slerp(vibrationEndRotation, originalRotation, s));
    transform().setLocalPosition(glm::mix(vibrationEndPosition, originalPosition, s));
    const float k = (1 - s) * M * 0.1f;
    applyEuler({random.range(-1.f, 1.f) * k, random.range(-1.f, 1.f) * k, random.range(-1.f, 1.f) * k});
    recoveryElapsed += world().time().delta();
    co_await NextFrame();
    co_await gameTimeMoves();
  }

  transform().setLocalPosition(originalPosition);
  transform().setLocalRotation(originalRotation);
  isShaking = false;
}
