#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/gradient.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/assets/bounding_box.h"

namespace eng {

// A value drawn uniformly between two ends for each new particle.
struct FloatRange {
  float min = 0, max = 0;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant is a range of one value
  FloatRange(float a, float b) : min(a), max(b) {}
  float pick(Random& r) const { return min == max ? min : r.range(min, max); }
};

// Extra particles at a moment of each cycle: `cycles` times, `interval` seconds apart.
struct ParticleBurst {
  float time = 0;
  int minCount = 0, maxCount = 0;
  int cycles = 1;
  float interval = 0.01f;
};

// Every setting of an emitter, grouped as designers know them. Angles are degrees.
struct ParticleSettings {
  // Main.
  float duration = 5;
  bool looping = true;
  FloatRange startLifetime = 5;
  FloatRange startSpeed = 5;
  FloatRange startSize = 1;
  FloatRange startRotation = 0;
  Color startColorMin{1, 1, 1, 1};  // each new particle gets a colour between the two
  Color startColorMax{1, 1, 1, 1};
  float gravityModifier = 0;
  int maxParticles = 1000;
  bool worldSpace = false;  // otherwise the particles move with the emitter

  // Emission.
  bool emission = true;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;

  // Shape: where particles are born and which way they first fly (along the emitter's +z for
  // the cone and the box, outwards for the sphere).
  enum class Shape { Cone, Sphere, Box };
  Shape shape = Shape::Cone;
  float angle = 25;           // cone opening from its axis
  float radius = 1;
  float radiusThickness = 1;  // 0: born on the surface; 1: anywhere inside
  float arc = 360;
  Vec3 boxSize{1, 1, 1};

  // Over the lifetime; the curve and gradient run from birth (0) to death (1).
  bool colorOverLifetime = false;
  Gradient colorGradient;
  bool sizeOverLifetime = false;
  Curve sizeCurve;
  bool velocityOverLifetime = false;
  FloatRange velocityX, velocityY, velocityZ;  // drawn once per particle, units/s
  float speedModifier = 1;
  bool rotationOverLifetime = false;
  FloatRange angularVelocity;  // degrees/s
  bool noise = false;
  float noiseStrength = 1;
  float noiseFrequency = 0.5f;
  float noiseScrollSpeed = 0;
  bool noiseDamping = true;  // strength shrinks with frequency so the drift stays the same size
};

struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  Vec3 driftVelocity{0};  // velocity over the lifetime, its own per particle
  float age = 0, lifetime = 1;
  float startSize = 1, size = 1;
  float rotation = 0, angularVelocity = 0;  // degrees
  Color startColor, color;
  float noiseSeed = 0;
};

// Particles on the CPU: born by the emission settings, moved each step, drawn by the renderer
// as camera-facing quads.
class ParticleSimulation {
 public:
  ParticleSimulation();

  ParticleSettings settings;

  void play();
  // Stops emitting; the particles in flight live out their lifetime unless cleared.
  void stop(bool clearParticles = false);
  void clear();
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }

  // Advances by dt seconds. `emitter` is the emitter's world matrix: new particles start from
  // it, and in local space the particles are kept relative to it.
  void simulate(float dt, const Mat4& emitter);
  // Emits at once, whatever the emission settings say.
  void emit(int count, const Mat4& emitter);

  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Where the particles are, in world space, after the last step.
  const BoundingBox& bounds() const { return bounds_; }
  float time() const { return cycleTime_; }

 private:
  void spawn(const Mat4& emitter);
  // Fires every burst of this cycle due by `upTo` that has not fired yet.
  void runBursts(float upTo, const Mat4& emitter);

  Random random_;
  std::vector<Particle> particles_;
  std::vector<int> burstFired_;  // per burst, how many of its cycles this loop has fired
  BoundingBox bounds_;
  float cycleTime_ = 0;
  float rateCarry_ = 0;
  double noiseTime_ = 0;
  bool playing_ = false, emitting_ = false;
};

}  // namespace eng
