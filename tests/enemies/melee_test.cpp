/*
 * Checks when a melee enemy watches, swings, wounds and falls back to idling, and how far a head
 * turns toward the player. The enemy's tests place the player, let world time run, then read the
 * manager's health, the clip playing, the captured log and the recorded sounds. Time and health
 * carry over within a test, so each wait counts from the ones before it. The head's cases run at
 * several frame rates and must settle at the same angles in all of them.
 */
#include <gtest/gtest.h>

#include "enemies/EnemyController.h"
#include "enemies/EnemyHeadLookAt.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ManagerGame.h"

using namespace eng;

namespace {

// The arm's first curve runs from 0 at the start to -120 at `length`; the other two stay at 0. The
// track is named "Arm" to match the child object the fixture creates. Clips come out as Once, so
// the idle has to be switched to Loop by its user.
std::shared_ptr<AnimationClip> swing(const char* name, float length) {
  TransformTrack arm{"Arm", std::nullopt, Vec3Curve{Curve::linear(0, 0, length, -120), Curve::linear(0, 0, length, 0), Curve::linear(0, 0, length, 0)}};
  return std::make_shared<AnimationClip>(name, std::vector<TransformTrack>{arm}, length, WrapMode::Once);
}

// As many zero samples as the sample rate: silence, told apart from other clips by its name alone.
std::shared_ptr<AudioClip> sound(const char* name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples.assign(clip->sampleRate, 0.f);
  return clip;
}

// The melee patient at the origin facing +z, with a one-second swing, and the player.
struct Melee : ::testing::Test {
  LogCapture log;
  World world;
  // Members are built in the order they are declared, so this has to stay below `world` and the
  // objects below it can count on the backend being there.
  CaptureBackend& capture = world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  SceneObject& player = world.createObject("Player");
  ManagerGame& manager = world.createObject("Manager").addComponent<ManagerGame>();
  SceneObject& enemy = world.createObject("Loiks");
  EnemyController* controller = nullptr;

  Melee() {
    player.setTag("Player");
    player.transform().setPosition({0, 0, 10});
    world.createObject("Arm", &enemy.transform());
    auto& anim = enemy.addComponent<Animation>();
    // Leaves it to the controller to start a clip, so a playing idle or attack is its own doing.
    anim.playAutomatically = false;
    auto idle = swing(EnemyController::kIdle, 2);
    idle->setWrapMode(WrapMode::Loop);
    anim.addClip(idle);
    anim.addClip(swing(EnemyController::kAtack, 1));
    controller = &enemy.addComponent<EnemyController>();
    controller->managerGame = &manager;
    controller->Loiks_Idle_C = sound("melee/idle");
    controller->Loiks_Atack_C = sound("melee/attack");
  }
  Animation& anim() { return *enemy.getComponent<Animation>(); }
  void stand(Vec3 at) { player.transform().setPosition(at); }
};

// The swing begins within 0.1 s of the step to 1.5 units. At 0.45 s health is still 100, at 0.6 s
// the blow due at 0.5 s has landed, and at 1.0 s it is still 90. By 2.1 s the second swing has
// struck at about 1.5 s, while a third could not land before about 2.5 s: hence 80 and two blows
// logged.
TEST_F(Melee, WatchesAtTwoUnitsAndSwingsOnceASwingWithinReach) {
  world.advance(0.1);
  EXPECT_TRUE(log.contains("Enemigo activado con animación Idle iniciando en: "));
  EXPECT_TRUE(anim().isPlaying(EnemyController::kIdle));

  stand({2, 0, 0});  // to his right, inside the search line
  world.advance(2);
  EXPECT_FALSE(anim().isPlaying(EnemyController::kAtack));
  // A dot product above 0.95 means he faces within about 18 degrees of the player's direction.
  EXPECT_GT(glm::dot(enemy.transform().forward(), kRight), 0.95f) << "turned to watch him";

  stand({1.5f, 0, 0});
  world.advance(0.1);
  EXPECT_TRUE(anim().isPlaying(EnemyController::kAtack));
  EXPECT_TRUE(log.contains("Iniciando ataque"));
  world.advance(0.35);
  EXPECT_EQ(manager.vida, 100) << "not before halfway through the swing";
  world.advance(0.15);
  EXPECT_EQ(manager.vida, 90);
  world.advance(0.4);
  EXPECT_EQ(manager.vida, 90) << "one blow per swing";
  world.advance(1.1);  // the next swing starts at once and lands halfway
  EXPECT_EQ(manager.vida, 80);
  EXPECT_EQ(log.count("Daño aplicado en "), 2);
}

// The swing starts with the player at 1.2 units, but its halfway point passes with him at 2.2.
// Health staying at 100 shows that reach is judged when the blow lands, not just when the swing
// begins.
TEST_F(Melee, APlayerWhoStepsBackBeforeTheBlowTakesNothing) {
  stand({0, 0, 1.2f});
  world.advance(0.2);
  ASSERT_TRUE(anim().isPlaying(EnemyController::kAtack));
  stand({0, 0, 2.2f});
  world.advance(1.5);
  EXPECT_EQ(manager.vida, 100);
  stand({0, 0, 6});
  world.advance(0.5);
  EXPECT_TRUE(anim().isPlaying(EnemyController::kIdle));
  // The last sound started is looked up by its voice id, so this also proves nothing else was
  // played after the idle loop.
  const CaptureBackend::Voice* voice = capture.voice(capture.played().back().voice);
  ASSERT_TRUE(voice);
  EXPECT_EQ(voice->clip->name, "melee/idle") << "the idle loop is back";
  EXPECT_TRUE(voice->playing);
}

TEST_F(Melee, EnabledAgainHeStartsHisIdleAtANewPhase) {
  world.advance(0.1);
  std::vector<float> phases;
  for (int i = 0; i < 3; ++i) {
    enemy.setActive(false);
    enemy.setActive(true);
    ASSERT_TRUE(anim().isPlaying(EnemyController::kIdle));
    // Read before the world steps again, so it is still the phase chosen on enabling and can be
    // matched with the number in the log.
    const float phase = anim().state(EnemyController::kIdle)->normalizedTime();
    EXPECT_GE(phase, 0);
    EXPECT_LE(phase, 1);
    EXPECT_TRUE(log.contains("Enemigo activado con animación Idle iniciando en: " + log::num(phase)));
    phases.push_back(phase);
  }
  // Two equal throws are tolerated; only three equal ones fail.
  EXPECT_FALSE(phases[0] == phases[1] && phases[1] == phases[2]) << "each enable throws the dice again";
}

TEST_F(Melee, WithoutHisClipsHeSaysSoOnceAndStandsStill) {
  // A world of its own, because the fixture's enemy already has his clips.
  World w;
  LogCapture quiet;
  SceneObject& p = w.createObject("Player");
  p.setTag("Player");
  SceneObject& e = w.createObject("Loiks");
  e.addComponent<Animation>();
  e.addComponent<EnemyController>();
  w.advance(1);
  // One unit is well within the reach at which the other tests see a swing, so the missing attack
  // comes from the missing clips and not from distance.
  p.transform().setPosition({0, 0, 1});
  w.advance(1);
  EXPECT_EQ(quiet.count("no tiene la animación \"Loiks_Idle\"; se queda quieto."), 1);
  EXPECT_FALSE(quiet.contains("Iniciando ataque"));
}

// A head on a neck at the origin, looking along +z at rest.
struct Head : ::testing::TestWithParam<int> {
  World world;
  SceneObject& player = world.createObject("Player");
  SceneObject& neck = world.createObject("Neck");
  SceneObject& head = world.createObject("Head", &neck.transform());
  EnemyHeadLookAt& look = neck.addComponent<EnemyHeadLookAt>();

  Head() {
    player.setTag("Player");
    neck.transform().setPosition({0, 1.6f, 0});
    look.headBone = &head;
  }
  // The head's angle from its rest pose, in degrees, measured relative to the neck.
  float turned() const { return angleBetween(head.transform().localRotation(), Quat(1, 0, 0, 0)); }
};

INSTANTIATE_TEST_SUITE_P(FrameRates, Head, ::testing::Values(10, 30, 60, 240));

// The turn is the sideways angle times a strength, capped at 60. Strength is full at 8 units and
// nil at 15; at 11.5, halfway between, 40 degrees becomes 20. The cases share one world, so the
// head starts each from where the last left it and gets 8 s to settle.
TEST_P(Head, FollowsThePlayerWithStrengthByDistanceAndWithinItsLimit) {
  struct Case {
    float distance;
    float sideways;  // degrees off the head's rest direction
    float turn;      // what the head settles at
  };
  for (const Case& c : {Case{6, 40, 40}, Case{8, 40, 40}, Case{11.5f, 40, 20}, Case{15, 40, 0}, Case{20, 40, 0},
                        Case{5, 180, 60}, Case{5, 100, 60}}) {
    const Vec3 dir = eulerToQuat({0, c.sideways, 0}) * kForward;
    player.transform().setPosition(neck.transform().position() + dir * c.distance);
    world.advance(8, GetParam());
    EXPECT_NEAR(turned(), c.turn, 2.5f) << c.distance << " units, " << c.sideways << "°";
    // Cases with no turn, or stopped by the 60 degree limit, do not end up facing the player. At
    // half strength the head is still 20 degrees short, a dot product of about 0.94, which passes
    // the 0.9 bound.
    if (c.turn > 0 && c.sideways < 90) {
      const Vec3 facing = head.transform().forward();
      EXPECT_GT(glm::dot(glm::normalize(Vec3(facing.x, 0, facing.z)), glm::normalize(Vec3(dir.x, 0, dir.z))), 0.9f)
          << "toward the player";
    }
  }
}

}  // namespace
