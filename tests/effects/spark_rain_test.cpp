/*
 * Checks a spark generator on a cable at (0, 2.5, 4) by stepping a World by hand and reading back
 * what the generator exposes: its emitter, its burst state and the time of its next random check.
 * The generator builds its emitter on the first step and configures it a tenth of a second later,
 * so tests that need a burst advance 0.2 s before calling TriggerSparks. Setting sparkProbability
 * to 0 shuts out random bursts, and the statistical tests leave it at its default or raise it to
 * 1. Durations are game time and are judged with a frame or two of tolerance.
 */
#include <gtest/gtest.h>

#include "dice.h"

#include "effects/SimpleSparkRainGenerator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/particle_system.h"
#include "engine/render/render_service.h"

using namespace eng;

namespace {

struct Sparks : ::testing::Test {
  LogCapture log;
  World world;
  SceneObject& cable = world.createObject("BrokenCable");
  SimpleSparkRainGenerator& rain = cable.addComponent<SimpleSparkRainGenerator>();

  Sparks() {
    // A fixed seed makes the random waits and sparks repeat from run to run, so the statistical
    // bounds below cannot fail by chance.
    seedDice(11);
    cable.transform().setPosition({0, 2.5f, 4});
  }
};

}  // namespace

TEST_F(Sparks, BeforeItsSetUpNothingFiresAndTheTestOperationWarns) {
  // No step has run yet, so there is no emitter; the call has to cope with that and leave the
  // generator idle.
  rain.TriggerSparks();
  EXPECT_FALSE(rain.emitting());
  rain.TestEffect();
  EXPECT_TRUE(log.contains(LogLevel::Warning, "El sistema de partículas aún no está inicializado."));
  EXPECT_EQ(rain.particles(), nullptr);
}

TEST_F(Sparks, BuildsItsOwnEmitterAndConfiguresItATenthOfASecondLater) {
  // With no chance of a random burst, the emission flag checked below can only reflect the
  // configuration.
  rain.sparkProbability = 0;
  world.step(1 / 60.0);
  ParticleSystem* p = rain.particles();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->object().name(), "SparkRainParticles");
  EXPECT_EQ(p->object().transform().parent(), &cable.transform());
  EXPECT_EQ(p->object().transform().localPosition(), Vec3(0));
  // The emitter exists after one step but has no material until the delayed configuration, which
  // the 0.12 s advance passes.
  EXPECT_EQ(p->material, nullptr);
  world.advance(0.12, 60);
  const ParticleSettings& s = p->simulation.settings;
  EXPECT_EQ(s.maxParticles, 300);
  EXPECT_TRUE(s.worldSpace);
  EXPECT_FALSE(s.emission);
  EXPECT_FLOAT_EQ(s.startSpeed.min, 2);
  EXPECT_FLOAT_EQ(s.startSpeed.max, 6);
  EXPECT_FLOAT_EQ(s.startSize.min, 0.07f);
  EXPECT_FLOAT_EQ(s.startSize.max, 0.13f);
  // The default colour's spread is clamped into 0..1.
  EXPECT_EQ(s.startColorMin, Color(0.8f, 0.5f, 0, 1));
  // Green runs from 0.5 to 0.9, a spread of 0.2 about 0.7. Blue tops out at 0.3, so the same
  // spread about 0.1 would start at -0.1 and is held at 0.
  EXPECT_NEAR(s.startColorMax.g, 0.9f, 1e-6);
  EXPECT_NEAR(s.startColorMax.b, 0.3f, 1e-6);
  EXPECT_EQ(s.startColorMax.r, 1);
  ASSERT_NE(p->material, nullptr);
  EXPECT_EQ(p->material->shading, Shading::Particle);
  EXPECT_EQ(p->material->renderQueue, Material::kTransparentQueue);
  EXPECT_TRUE(p->material->blends());
}

TEST_F(Sparks, ChecksFallHalfASecondToThreeSecondsApartAndNoneWhileABurstEmits) {
  rain.sparkProbability = 1;
  world.step(1 / 60.0);
  // Negative means no burst has been seen yet, so the first one has no gap to measure.
  double lastStart = -1;
  int bursts = 0;
  bool was = false;
  for (int i = 0; i < 60 * 120; ++i) {
    world.step(1 / 60.0);
    if (rain.emitting() && !was) {
      const double t = world.time().time();
      if (lastStart >= 0) {
        // The burst itself (0.5 s) holds the checks off; the next falls 0.5 to 3 s after the check.
        EXPECT_GE(t - lastStart, 0.5 - 1e-6);
        EXPECT_LE(t - lastStart, 3 + 0.5 + 2 / 60.0);
      }
      lastStart = t;
      ++bursts;
    }
    if (rain.emitting()) {
      EXPECT_LE(rain.nextCheck(), world.time().time() + 3);
    }
    was = rain.emitting();
  }
  // Gaps of up to about 3.53 s would guarantee only some 34 bursts in two minutes; more than 40
  // needs waits spread below the maximum.
  EXPECT_GT(bursts, 40);
}

TEST_F(Sparks, OneCheckInTenStartsABurstThatEmitsForHalfASecond) {
  world.step(1 / 60.0);
  int bursts = 0, checks = 0;
  double last = rain.nextCheck(), began = 0;
  bool was = false;
  for (int i = 0; i < 60 * 1200; ++i) {
    world.step(1 / 60.0);
    // Each new value of nextCheck is counted as one check made, whether or not it started a burst.
    if (rain.nextCheck() != last) {
      ++checks;
      last = rain.nextCheck();
    }
    if (rain.emitting() && !was) {
      ++bursts;
      began = world.time().time();
    }
    if (!rain.emitting() && was) {
      EXPECT_NEAR(world.time().time() - began, 0.5, 1.5 / 60);
    }
    was = rain.emitting();
  }
  EXPECT_GT(checks, 500);
  // With more than 500 checks the standard error of a 0.1 share is below 0.014, so 0.03 leaves
  // over two of them on either side.
  EXPECT_NEAR(static_cast<double>(bursts) / checks, 0.1, 0.03);
}

TEST_F(Sparks, ABurstSpraysSparksThatDieOutAfterItAndTheRendererDrawsThem) {
  SceneObject& eye = world.createObject("Camera");
  eye.addComponent<Camera>();
  rain.sparkProbability = 0;
  world.advance(0.2, 60);
  rain.TriggerSparks();
  world.advance(0.25, 60);
  const ParticleSystem& p = *rain.particles();
  // 150 a second and the first burst of 15 to 25.
  EXPECT_GE(p.simulation.particleCount(), 15 + 30);
  EXPECT_LE(p.simulation.particleCount(), 25 + 45);
  ASSERT_EQ(world.service<RenderService>().lastFrame().particlesVisible.size(), 1u);
  EXPECT_EQ(world.service<RenderService>().lastFrame().particlesVisible[0], 1);
  for (const Particle& s : p.simulation.particles()) EXPECT_LT(glm::distance(s.position, Vec3(0, 2.5f, 4)), 4.f);
  // This makes 0.55 s since the trigger, just past the half-second burst; the next 0.85 s outlasts
  // the last spark.
  world.advance(0.3, 60);
  EXPECT_FALSE(rain.emitting());
  world.advance(0.85, 60);
  EXPECT_EQ(p.simulation.particleCount(), 0) << "no spark lives longer than 0.8 s";
}

TEST_F(Sparks, WithTheGameStoppedTheSparksHang) {
  rain.sparkProbability = 0;
  world.advance(0.2, 60);
  rain.TriggerSparks();
  world.advance(0.2, 60);
  world.time().setTimeScale(0);
  const auto before = rain.particles()->simulation.particles();
  world.advance(3, 60);
  // Three seconds would end a half-second burst many times over, so its end must be counted in
  // scaled game time.
  EXPECT_TRUE(rain.emitting());
  ASSERT_EQ(rain.particles()->simulation.particles().size(), before.size());
  EXPECT_EQ(rain.particles()->simulation.particles().front().position, before.front().position);
}

TEST_F(Sparks, RetuningDuringABurstRestartsItWithTheNewValues) {
  rain.sparkProbability = 0;
  world.advance(0.2, 60);
  rain.TriggerSparks();
  world.advance(0.2, 60);
  rain.UpdateParameters(0.5f, 2, 60, Color(0.2f, 0.4f, 1, 1), 1.5f);
  const ParticleSettings& s = rain.particles()->simulation.settings;
  EXPECT_EQ(rain.particles()->simulation.particleCount(), 0) << "the old sparks are cleared";
  EXPECT_TRUE(rain.particles()->isEmitting());
  // The upper ends are 1.3 times the size given (0.5 to 0.65) and 1.5 times the speed (2 to 3).
  EXPECT_FLOAT_EQ(s.startSize.max, 0.65f);
  EXPECT_FLOAT_EQ(s.startSpeed.max, 3);
  EXPECT_EQ(s.rateOverTime, 60);
  EXPECT_EQ(s.radius, 1.5f);
  EXPECT_NEAR(s.startColorMax.b, 1, 1e-6);
  EXPECT_NEAR(s.startColorMin.r, 0, 1e-6);
}
