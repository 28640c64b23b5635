#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/texture.h"

namespace eng {
class Material;
class ParticleSystem;
}

// A broken lamp or cable spitting showers of sparks at random moments. It builds its own
// particle emitter, so a scene needs no particle asset: at random intervals it rolls a chance
// and on success emits sparks for a short while. Game time throughout.
class SimpleSparkRainGenerator : public eng::Component {
 public:
  // Tunable.
  float sparkProbability = 0.1f;     // 0..1, per check
  float minTimeBetweenChecks = 0.5f;
  float maxTimeBetweenChecks = 3;
  float sparkDuration = 0.5f;
  float particleSize = 0.1f;         // 0.05..1
  float sizeRandomness = 0.3f;       // 0.01..0.5
  int emissionRate = 150;            // 50..300 sparks a second
  float particleSpeed = 4;           // 1..10
  float speedRandomness = 0.5f;      // 0.1..2
  eng::Color sparkColor{1, 0.7f, 0.1f, 1};
  float colorVariation = 0.2f;       // 0..0.5
  float emissionRadius = 0.5f;       // 0.1..2
  std::shared_ptr<eng::Texture2D> particleTexture;
  std::shared_ptr<eng::Material> particleMaterial;  // used as it is when set

  void TriggerSparks();
  void TestEffect();
  void UpdateParameters(float newSize, float newSpeed, int newRate, eng::Color newColor, float newRadius);

  // For tests and the level's checks.
  eng::ParticleSystem* particles() const { return sparkParticles.get(); }
  bool emitting() const { return isEmittingSparks; }
  double nextCheck() const { return nextCheckTime; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  eng::Routine SetUpLater();
  void ConfigureParticleSystem();
  void ConfigureRenderer();
  void SetStartValues();
  void StartSparks();
  void StopSparks();
  double now() const;

  eng::Ref<eng::ParticleSystem> sparkParticles;
  double nextCheckTime = 0;
  bool isEmittingSparks = false;
  double sparkEndTime = 0;
  bool initialized = false;
};
