/*
 * Emits short bursts of sparks from a particle emitter that it creates as a child object at start.
 * The emitter's look is filled in by a routine a moment later, while each frame compares the game
 * clock with two deadlines: the next chance to begin a shower and the end of the running one. One
 * flag, isEmittingSparks, ties these together: while it is set no new shower begins, whether by
 * chance or by request. The tunable values reach the emitter through a shared step, so they can
 * also be changed during a shower.
 */
#include "effects/SimpleSparkRainGenerator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/assets/material.h"
#include "engine/render/components/particle_system.h"
#include "engine/scene/registry.h"
#include "game/Flashing.h"

using namespace eng;

ENG_COMPONENT(SimpleSparkRainGenerator) {
  t.field("sparkProbability", &SimpleSparkRainGenerator::sparkProbability).atLeast(0.f).atMost(1.f);
  t.field("minTimeBetweenChecks", &SimpleSparkRainGenerator::minTimeBetweenChecks);
  t.field("maxTimeBetweenChecks", &SimpleSparkRainGenerator::maxTimeBetweenChecks);
  t.field("sparkDuration", &SimpleSparkRainGenerator::sparkDuration);
  t.field("particleSize", &SimpleSparkRainGenerator::particleSize).atLeast(0.05f).atMost(1.f);
  t.field("sizeRandomness", &SimpleSparkRainGenerator::sizeRandomness).atLeast(0.01f).atMost(0.5f);
  t.field("emissionRate", &SimpleSparkRainGenerator::emissionRate).atLeast(50).atMost(300);
  t.field("particleSpeed", &SimpleSparkRainGenerator::particleSpeed).atLeast(1.f).atMost(10.f);
  t.field("speedRandomness", &SimpleSparkRainGenerator::speedRandomness).atLeast(0.1f).atMost(2.f);
  t.field("sparkColor", &SimpleSparkRainGenerator::sparkColor);
  t.field("colorVariation", &SimpleSparkRainGenerator::colorVariation).atLeast(0.f).atMost(0.5f);
  t.field("emissionRadius", &SimpleSparkRainGenerator::emissionRadius).atLeast(0.1f).atMost(2.f);
  t.field("particleTexture", &SimpleSparkRainGenerator::particleTexture);
  t.field("particleMaterial", &SimpleSparkRainGenerator::particleMaterial);
  t.op("TriggerSparks", &SimpleSparkRainGenerator::TriggerSparks);
  t.op("TestEffect", &SimpleSparkRainGenerator::TestEffect);
}

namespace {
constexpr float kTwoPiDegrees = 360;
constexpr float kQuarterPiDegrees = 45;
}  // namespace

double SimpleSparkRainGenerator::now() const { return world().time().time(); }

void SimpleSparkRainGenerator::onStart() {
  SceneObject& holder = world().createObject("SparkRainParticles", &transform());
  sparkParticles = &holder.addComponent<ParticleSystem>();
  sparkParticles->Stop(true);
  startRoutine(SetUpLater(), "SetUpParticles");
  initialized = true;
  // Draws the first deadline here because nextCheckTime starts at 0, which would let the very
  // first frame roll for sparks.
  nextCheckTime = now() + Random::global().range(minTimeBetweenChecks, maxTimeBetweenChecks);
}

Routine SimpleSparkRainGenerator::SetUpLater() {
  co_await Seconds(0.1);
  ConfigureParticleSystem();
  ConfigureRenderer();
}

// Holds the settings that setup and UpdateParameters both write. Each randomness is a fraction of
// its base value: size 0.1 with randomness 0.3 gives 0.07 to 0.13.
void SimpleSparkRainGenerator::SetStartValues() {
  ParticleSettings& s = sparkParticles->settings();
  s.startSpeed = {particleSpeed * (1 - speedRandomness), particleSpeed * (1 + speedRandomness)};
  s.startSize = {particleSize * (1 - sizeRandomness), particleSize * (1 + sizeRandomness)};
  // Moves red, green and blue by the same amount and keeps alpha. With the default colour (1, 0.7,
  // 0.1) and variation 0.2, the range runs from (0.8, 0.5, 0) to (1, 0.9, 0.3) after clamping.
  const auto shifted = [&](float by) {
    return Color(std::clamp(sparkColor.r + by, 0.f, 1.f), std::clamp(sparkColor.g + by, 0.f, 1.f),
                 std::clamp(sparkColor.b + by, 0.f, 1.f), sparkColor.a);
  };
  s.startColorMin = shifted(-colorVariation);
  s.startColorMax = shifted(colorVariation);
  s.rateOverTime = static_cast<float>(emissionRate);
  s.radius = emissionRadius;
}

void SimpleSparkRainGenerator::ConfigureParticleSystem() {
  if (!sparkParticles) return;
  sparkParticles->Stop(true);
  ParticleSettings& s = sparkParticles->settings();
  s.duration = 1;
  s.looping = true;
  s.startLifetime = {0.1f, 0.8f};
  s.maxParticles = 300;
  s.worldSpace = true;
  s.gravityModifier = 0.2f;
  s.startRotation = {0, kTwoPiDegrees};
  s.rotationOverLifetime = true;
  s.angularVelocity = {-kQuarterPiDegrees, kQuarterPiDegrees};
  s.bursts = {{0, 15, 25, 1, 0.1f}, {0.2f, 5, 15, 1, 0.1f}};
  // Stays off after setup, so that only StartSparks turns emission on.
  s.emission = false;
  s.shape = ParticleSettings::Shape::Sphere;
  s.radiusThickness = 0.3f;
  s.arc = 360;
  s.colorOverLifetime = true;
  // Cools from white through sparkColor to dark red; the default colour gives (0.7, 0.14, 0) at
  // 0.7 and (0.3, 0, 0) at the end.
  s.colorGradient = Gradient({{Color(1, 1, 1), 0},
                              {sparkColor, 0.2f},
                              {Color(0.7f * sparkColor.r, 0.2f * sparkColor.g, 0), 0.7f},
                              {Color(0.3f * sparkColor.r, 0, 0), 1}},
                             {{1, 0}, {1, 0.3f}, {0.5f, 0.7f}, {0, 1}});
  s.sizeOverLifetime = true;
  s.sizeCurve = Curve({{0, 0.7f}, {0.1f, 1}, {0.7f, 0.9f}, {1, 0}});
  s.velocityOverLifetime = true;
  s.velocityX = s.velocityY = s.velocityZ = {-1.5f, 1.5f};
  s.speedModifier = 0.7f;
  s.noise = true;
  s.noiseStrength = 0.5f;
  s.noiseFrequency = 0.8f;
  s.noiseScrollSpeed = 0.5f;
  s.noiseDamping = true;
  SetStartValues();
}

void SimpleSparkRainGenerator::ConfigureRenderer() {
  if (!sparkParticles) return;
  // A supplied material is shared and left unmodified, so particleTexture and the sparkColor tint
  // apply only to the material built below.
  if (particleMaterial) {
    sparkParticles->material = particleMaterial;
    return;
  }
  auto m = std::make_shared<Material>("SparkRain", Shading::Particle);
  m->mainTexture = particleTexture;
  m->color = sparkColor;
  m->makeTransparent();
  m->renderQueue = Material::kTransparentQueue;
  sparkParticles->material = std::move(m);
}

void SimpleSparkRainGenerator::onFrame() {
  if (!initialized) return;
  if (now() >= nextCheckTime && !isEmittingSparks) {
    // The pacer is asked only once the roll has succeeded. Whether sparks start or not, the next
    // line sets a new deadline, so a refused shower waits for another full interval.
    if (Random::global().value() < sparkProbability && world().service<FlashPacer>().mayBegin()) StartSparks();
    nextCheckTime = now() + Random::global().range(minTimeBetweenChecks, maxTimeBetweenChecks);
  }
  // Runs after the check, so a check that fell due during a shower rolls on the frame after the
  // stop, not on the same one.
  if (isEmittingSparks && now() > sparkEndTime) StopSparks();
}

// Ignores calls during a shower, so repeated triggers cannot push sparkEndTime back.
void SimpleSparkRainGenerator::StartSparks() {
  if (isEmittingSparks || !sparkParticles) return;
  isEmittingSparks = true;
  sparkEndTime = now() + sparkDuration;
  sparkParticles->settings().emission = true;
  sparkParticles->Play();
}

void SimpleSparkRainGenerator::StopSparks() {
  // Cleared before the emitter test, so a missing emitter cannot leave the flag set and block
  // later checks.
  isEmittingSparks = false;
  if (!sparkParticles) return;
  sparkParticles->settings().emission = false;
  sparkParticles->Stop(false);
}

// Starts a shower without the roll or the pacer, and leaves nextCheckTime as it was.
void SimpleSparkRainGenerator::TriggerSparks() {
  if (initialized && !isEmittingSparks) StartSparks();
}

void SimpleSparkRainGenerator::TestEffect() {
  if (!initialized) {
    log::warning("El sistema de partículas aún no está inicializado.");
    return;
  }
  TriggerSparks();
}

// Stores the values as given, so callers must keep to the field ranges themselves.
void SimpleSparkRainGenerator::UpdateParameters(float newSize, float newSpeed, int newRate, Color newColor, float newRadius) {
  if (!sparkParticles) return;
  particleSize = newSize;
  particleSpeed = newSpeed;
  emissionRate = newRate;
  sparkColor = newColor;
  emissionRadius = newRadius;
  // A running shower restarts with the new values but keeps its sparkEndTime, so an update does
  // not lengthen it.
  const bool wasEmitting = isEmittingSparks;
  if (wasEmitting) sparkParticles->Stop(true);
  SetStartValues();
  if (wasEmitting) {
    sparkParticles->settings().emission = true;
    sparkParticles->Play();
  }
}
