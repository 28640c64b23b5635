/*
 * Spawns, moves and retires particles on the CPU. Each simulate step first ages and moves the
 * living and erases the expired, then spawns by rate and by bursts while emitting, and last works
 * out colours, sizes and world bounds. Stopping ends emission only: the simulation counts as
 * playing until its last particle is gone.
 */
#include "engine/render/frame/particle_simulation.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/perlin.h"

namespace eng {
namespace {

constexpr float kGravity = 9.81f;

// Gives each simulation its own random sequence, also when they are made on several threads. The
// step is odd, so the 64-bit counter passes through every value before one repeats.
uint64_t nextSeed() {
  static std::atomic<uint64_t> counter{0x9e3779b97f4a7c15ULL};
  return counter.fetch_add(0x632be59bd9b4e019ULL);
}

Color between(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

ParticleSimulation::ParticleSimulation() : random_(nextSeed()) {}

void ParticleSimulation::play() {
  // After a stop with particles still in flight playing_ is still set, so the cycle resumes where
  // it stood instead of restarting.
  if (!playing_) {
    cycleTime_ = 0;
    rateCarry_ = 0;
    burstFired_.assign(settings.bursts.size(), 0);
  }
  playing_ = true;
  emitting_ = true;
}

void ParticleSimulation::stop(bool clearParticles) {
  emitting_ = false;
  if (clearParticles) clear();
  if (particles_.empty()) playing_ = false;
}

void ParticleSimulation::clear() {
  particles_.clear();
  bounds_ = {};
}

void ParticleSimulation::emit(int count, const Mat4& emitter) {
  for (int i = 0; i < count; ++i) spawn(emitter);
}

void ParticleSimulation::spawn(const Mat4& emitter) {
  const ParticleSettings& s = settings;
  // Past the cap a new particle is dropped, not put off until there is room.
  if (static_cast<int>(particles_.size()) >= s.maxParticles) return;
  Vec3 pos(0), dir(0, 0, 1);
  const float arc = std::clamp(s.arc, 0.f, 360.f) * kDegToRad;
  const float thickness = std::clamp(s.radiusThickness, 0.f, 1.f);
  // Distance from the centre, as a fraction of the radius, uniform over the shell's area.
  auto shell = [&](float power) { return std::pow(random_.range(std::pow(1 - thickness, power), 1.f), 1 / power); };
  switch (s.shape) {
    case ParticleSettings::Shape::Cone: {
      const float a = random_.range(0.f, arc);
      // A full disc draws from 0 to 1 and takes the root: 0.25 gives 0.5, so a quarter of the
      // particles lie within half the radius, matching its share of the area.
      const float r = shell(2);
      const Vec2 onDisc(std::cos(a) * r, std::sin(a) * r);
      pos = Vec3(onDisc * s.radius, 0);
      // The tilt grows from the axis to the rim: at 25 degrees, a particle born halfway out leans
      // 12.5.
      const float tilt = std::clamp(s.angle, 0.f, 90.f) * kDegToRad * r;
      dir = glm::normalize(Vec3(std::cos(a) * std::sin(tilt), std::sin(a) * std::sin(tilt), std::cos(tilt)));
      break;
    }
    case ParticleSettings::Shape::Sphere: {
      const float a = random_.range(0.f, arc);
      // Equal slices of a sphere's height have equal surface, so a uniform z does not crowd the
      // poles.
      const float z = random_.range(-1.f, 1.f);
      const float ring = std::sqrt(std::max(0.f, 1 - z * z));
      dir = Vec3(std::cos(a) * ring, std::sin(a) * ring, z);
      pos = dir * (s.radius * shell(3));
      break;
    }
    case ParticleSettings::Shape::Box:
      pos = Vec3(random_.range(-0.5f, 0.5f), random_.range(-0.5f, 0.5f), random_.range(-0.5f, 0.5f)) * s.boxSize;
      break;
  }
  Particle p;
  const float speed = s.startSpeed.pick(random_);
  if (s.worldSpace) {
    p.position = Vec3(emitter * Vec4(pos, 1));
    // The direction has w 0, which leaves out the emitter's translation; normalizing takes out its
    // scale, so the speed stays as picked.
    p.velocity = glm::normalize(Vec3(emitter * Vec4(dir, 0))) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  // Kept above zero because simulate divides the age by it.
  p.lifetime = std::max(s.startLifetime.pick(random_), 1e-3f);
  p.startSize = p.size = s.startSize.pick(random_);
  p.rotation = s.startRotation.pick(random_);
  p.angularVelocity = s.rotationOverLifetime ? s.angularVelocity.pick(random_) : 0;
  p.startColor = p.color = between(s.startColorMin, s.startColorMax, random_.value());
  if (s.velocityOverLifetime)
    p.driftVelocity = Vec3(s.velocityX.pick(random_), s.velocityY.pick(random_), s.velocityZ.pick(random_)) * s.speedModifier;
  p.noiseSeed = random_.range(0.f, 200.f);
  particles_.push_back(p);
}

void ParticleSimulation::runBursts(float upTo, const Mat4& emitter) {
  for (size_t i = 0; i < settings.bursts.size(); ++i) {
    const ParticleBurst& b = settings.bursts[i];
    int& fired = burstFired_[i];
    while (fired < std::max(b.cycles, 1)) {
      // With time 1, interval 0.5 and 3 cycles this fires at 1, 1.5 and 2; a long step catches up
      // on several at once.
      const float at = b.time + fired * std::max(b.interval, 1e-3f);
      if (at > upTo || at > settings.duration) break;
      ++fired;
      emit(random_.rangeInclusive(b.minCount, std::max(b.minCount, b.maxCount)), emitter);
    }
  }
}

void ParticleSimulation::simulate(float dt, const Mat4& emitter) {
  if (dt <= 0) return;
  const ParticleSettings& s = settings;
  // The settings are public, so the burst list can change size between steps, and runBursts
  // indexes both lists alike.
  if (burstFired_.size() != s.bursts.size()) burstFired_.assign(s.bursts.size(), 0);

  // Age and move what exists first, so that newborn particles start exactly at the emitter.
  const Vec3 gravity(0, -kGravity * s.gravityModifier, 0);
  noiseTime_ += dt * s.noiseScrollSpeed;
  const float noiseAmount = s.noiseDamping ? s.noiseStrength / std::max(s.noiseFrequency, 0.1f) * 0.5f : s.noiseStrength;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    Vec3 v = p.velocity + p.driftVelocity;
    if (s.noise) {
      const Vec3 q = p.position * s.noiseFrequency + Vec3(static_cast<float>(noiseTime_));
      v += Vec3(perlin(q.x, q.y, p.noiseSeed) - 0.5f, perlin(q.y, q.z, p.noiseSeed + 31) - 0.5f,
                perlin(q.z, q.x, p.noiseSeed + 67) - 0.5f) *
           (2 * noiseAmount);
    }
    p.position += v * dt;
    p.rotation += p.angularVelocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_ && emitting_) {
    float to = cycleTime_ + dt;
    if (s.emission) {
      // The fraction is carried over: rate 10 over 0.25 s gives 2.5, so 2 are born now and 0.5
      // waits.
      rateCarry_ += std::max(s.rateOverTime, 0.f) * dt;
      const int n = static_cast<int>(rateCarry_);
      rateCarry_ -= n;
      emit(n, emitter);
      runBursts(std::min(to, s.duration), emitter);
    }
    if (to >= s.duration) {
      if (s.looping) {
        // With a duration of 5, a step reaching 5.02 has fired what was due by 5; the counts then
        // reset and bursts due by 0.02 of the new cycle fire.
        to = std::fmod(to, std::max(s.duration, 1e-3f));
        burstFired_.assign(s.bursts.size(), 0);
        if (s.emission) runBursts(to, emitter);
      } else {
        emitting_ = false;
      }
    }
    cycleTime_ = to;
  }
  if (!emitting_ && particles_.empty()) playing_ = false;

  bounds_ = {};
  // Runs after the births, so newborns too have their colour, size and place in the bounds.
  for (Particle& p : particles_) {
    const float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    p.color = s.colorOverLifetime ? times(p.startColor, s.colorGradient.evaluate(life)) : p.startColor;
    p.size = s.sizeOverLifetime ? p.startSize * s.sizeCurve.evaluate(life) : p.startSize;
    const Vec3 world = s.worldSpace ? p.position : Vec3(emitter * Vec4(p.position, 1));
    bounds_.add(world - Vec3(p.size));
    bounds_.add(world + Vec3(p.size));
  }
}

}  // namespace eng
