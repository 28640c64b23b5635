/*
 * Checks a particle simulation by its visible results: how many particles live, where they are,
 * how they look and whether the system still plays. A test fills in the settings, gives birth to
 * particles either through play() and stepped time or at once through emit(), then reads the state
 * back. Time is handed in as fixed steps, so the results don't depend on how fast the machine
 * runs.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/frame/particle_simulation.h"

using namespace eng;

namespace {

// The small margin keeps rounding in the summed t from adding a step: 0.1 s at 1/60 is meant to be
// 6 steps, not 7.
void run(ParticleSimulation& p, float seconds, const Mat4& at = Mat4(1), float step = 1.f / 60) {
  for (float t = 0; t < seconds - 1e-4f; t += step) p.simulate(step, at);
}

// With these settings nothing is born unless a test asks for it, and nothing dies within the runs
// here, about 1.1 s at the longest, so the live count equals the number emitted.
ParticleSimulation longLived() {
  ParticleSimulation p;
  p.settings.startLifetime = 100;
  p.settings.startSpeed = 0;
  p.settings.rateOverTime = 0;
  return p;
}

// At 50 a second, a step of 1/60 owes 0.83 of a particle. The fraction has to carry over between
// steps: dropping it would give 0, rounding it up 60.
TEST(Particles, EmitsAtItsRate) {
  ParticleSimulation p = longLived();
  p.settings.rateOverTime = 50;
  p.play();
  run(p, 1);
  EXPECT_NEAR(p.particleCount(), 50, 1);
}

TEST(Particles, BurstsFireOncePerCycleAndAgainWhenItLoops) {
  ParticleSimulation p = longLived();
  p.settings.duration = 1;
  p.settings.bursts = {{0, 10, 10}, {0.2f, 5, 5, 2, 0.1f}};  // the second fires at 0.2 and 0.3
  p.play();
  run(p, 0.1f);
  EXPECT_EQ(p.particleCount(), 10);
  run(p, 0.5f);
  EXPECT_EQ(p.particleCount(), 20);
  // This ends at about 1.1 s: the loop at 1 s repeats the first burst, while the second is not due
  // again until 1.2 s.
  run(p, 0.5f);  // into the second cycle
  EXPECT_EQ(p.particleCount(), 30);
}

TEST(Particles, StoppingLetsThemLiveOutUnlessCleared) {
  ParticleSimulation p;
  p.settings.startLifetime = 0.5f;
  p.settings.rateOverTime = 100;
  p.play();
  run(p, 0.3f);
  const int n = p.particleCount();
  ASSERT_GT(n, 20);
  p.stop();
  EXPECT_TRUE(p.isPlaying());
  EXPECT_FALSE(p.isEmitting());
  // The oldest are now about 0.4 s old, short of their 0.5 s. The next half second takes even the
  // youngest past it, and only then does playing end.
  run(p, 0.1f);
  EXPECT_LE(p.particleCount(), n);
  EXPECT_GT(p.particleCount(), 0);
  run(p, 0.5f);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isPlaying());

  p.play();
  run(p, 0.2f);
  p.stop(true);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isPlaying());
}

TEST(Particles, EmissionSwitchedOffEmitsNothingWhilePlaying) {
  ParticleSimulation p = longLived();
  p.settings.rateOverTime = 100;
  p.settings.bursts = {{0, 10, 10}};
  p.settings.emission = false;
  p.play();
  run(p, 0.5f);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_TRUE(p.isPlaying());
}

TEST(Particles, ANonLoopingSystemStopsAfterItsDuration) {
  ParticleSimulation p;
  p.settings.looping = false;
  p.settings.duration = 0.5f;
  p.settings.startLifetime = 0.2f;
  p.settings.rateOverTime = 100;
  p.play();
  // The last births come at about 0.5 s and die by 0.7 s, so one second leaves room for both to
  // finish.
  run(p, 1);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.particleCount(), 0);
}

TEST(Particles, NeverMoreThanTheMaximum) {
  ParticleSimulation p = longLived();
  p.settings.maxParticles = 30;
  p.settings.bursts = {{0, 100, 100}};
  p.play();
  run(p, 0.1f);
  EXPECT_EQ(p.particleCount(), 30);
}

TEST(Particles, ASphereShellBornBetweenItsRadii) {
  ParticleSimulation p = longLived();
  p.settings.shape = ParticleSettings::Shape::Sphere;
  p.settings.radius = 2;
  // The thickness is a share of the radius, counted inwards: the inner radius is 2 * (1 - 0.3) =
  // 1.4.
  p.settings.radiusThickness = 0.3f;
  // Without a speed the velocity would be zero and say nothing about direction.
  p.settings.startSpeed = 1;
  p.emit(200, Mat4(1));
  for (const Particle& q : p.particles()) {
    const float r = glm::length(q.position);
    EXPECT_GE(r, 1.4f - 1e-4f);
    EXPECT_LE(r, 2.f + 1e-4f);
    EXPECT_GT(glm::dot(q.velocity, q.position), 0) << "sphere particles fly outwards";
  }
}

TEST(Particles, WorldSpaceParticlesStayWhereTheyWereBornAndFall) {
  ParticleSimulation p = longLived();
  p.settings.worldSpace = true;
  p.settings.gravityModifier = 1;
  p.settings.radius = 0;
  p.emit(1, glm::translate(Mat4(1), Vec3(5, 10, 0)));
  run(p, 1, glm::translate(Mat4(1), Vec3(-50, 0, 0)));  // the emitter moves away
  const Particle& q = p.particles()[0];
  EXPECT_NEAR(q.position.x, 5, 0.2f);
  // A fall from rest covers half of g * t * t, 4.9 m in one second; the tolerance leaves room for
  // the error of finite steps.
  EXPECT_NEAR(q.position.y, 10 - 0.5f * 9.81f, 0.3f);
  EXPECT_NEAR(p.bounds().center().x, 5, 0.3f);
}

TEST(Particles, ColourAndSizeFollowTheirLifetimeCurves) {
  ParticleSimulation p = longLived();
  p.settings.startLifetime = 1;
  p.settings.colorOverLifetime = true;
  p.settings.colorGradient = Gradient({{Color(1, 1, 1), 0}, {Color(1, 0, 0), 1}}, {{1, 0}, {0, 1}});
  p.settings.sizeOverLifetime = true;
  p.settings.sizeCurve = Curve::linear(0, 1, 1, 0);
  p.emit(1, Mat4(1));
  // Half of the one-second life: green, alpha and size each run from 1 to 0, so each should be
  // near 0.5.
  run(p, 0.5f);
  const Particle& q = p.particles()[0];
  EXPECT_NEAR(q.color.g, 0.5f, 0.05f);
  EXPECT_NEAR(q.color.a, 0.5f, 0.05f);
  EXPECT_NEAR(q.size, 0.5f, 0.05f);
}

TEST(Particles, StartValuesComeFromTheirRanges) {
  ParticleSimulation p = longLived();
  p.settings.startSize = {0.1f, 0.2f};
  p.settings.startColorMin = Color(0.8f, 0.5f, 0, 1);
  p.settings.startColorMax = Color(1, 0.9f, 0.3f, 1);
  p.emit(100, Mat4(1));
  for (const Particle& q : p.particles()) {
    EXPECT_GE(q.startSize, 0.1f);
    EXPECT_LE(q.startSize, 0.2f);
    EXPECT_GE(q.startColor.g, 0.5f - 1e-5f);
    EXPECT_LE(q.startColor.g, 0.9f + 1e-5f);
  }
}

}  // namespace
