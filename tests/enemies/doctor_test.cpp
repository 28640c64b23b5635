/*
 * Runs the doctor through his appearance in a small level: a first wait of 3 s, then a chase, and
 * a kill once the player has been within reach for 0.7 s without a break. DoctorLevel builds him
 * switched off; a test adjusts his fields, calls appear() to start his clock, and then steps the
 * world and reads his timer, his agent, the log and the started sounds. The remaining tests cover
 * the forced turn, wandering, an interrupted wait, and a missing agent, floor or manager.
 */
#include <gtest/gtest.h>

#include "enemies/HumanFigure.h"
#include "enemies/IA_DRMorvane.h"
#include "engine/anim/animation.h"
#include "engine/nav/nav_mesh_agent.h"
#include "hunt_fixture.h"

using namespace eng;

namespace {

// The doctor in the west room, switched off until a test lets him appear (as his zones do).
struct DoctorLevel : hunt_test::Level {
  static constexpr Vec3 kStart{-5, 0, -2};
  SceneObject& body = world.createObject("DrMorvane");
  NavMeshAgent* agent = nullptr;
  IA_DRMorvane* doctor = nullptr;

  DoctorLevel() {
    body.setActive(false);
    body.transform().setPosition(kStart);
    agent = &body.addComponent<NavMeshAgent>();
    auto& figure = body.addComponent<HumanFigure>();
    figure.coat = {0.9f, 0.9f, 0.88f, 1};
    HumanFigure::addClips(body.addComponent<Animation>());
    doctor = &body.addComponent<IA_DRMorvane>();
    doctor->animacionIdle = "figure_idle";
    doctor->animacionWalk = "figure_walk";
    doctor->managergame = &manager;
    doctor->audioplayer = &sfx;
    placePlayer(kStart + Vec3(1, 0, 0));
  }
  // Appears and returns the game time it appeared at.
  double appear() {
    body.setActive(true);
    return world.time().time();
  }
  // Reads only whether the agent is free to move, so it is also true while he wanders; wandering()
  // tells the two apart.
  bool chasing() const { return !agent->isStopped(); }
  // Runs until the chase starts; the game time it started at, or -1 within 10 s.
  double untilChase(int fps = 60) {
    // Tests before stepping, so a chase already under way returns the present time without
    // advancing the world.
    for (int f = 0; f < 10 * fps; ++f) {
      if (chasing()) return world.time().time();
      world.step(1.0 / fps);
    }
    return -1;
  }
};
struct Doctor : ::testing::Test, DoctorLevel {};

TEST_F(Doctor, APlayerWithinReachForSevenTenthsOfASecondDies) {
  for (int fps : {10, 30, 60, 240}) {
    SCOPED_TRACE(fps);
    // Each frame rate gets its own level, since a kill and the stopped time after it would carry
    // over into the next round.
    DoctorLevel d;
    const double t0 = d.appear();
    d.world.advance(2.9, fps);
    EXPECT_EQ(d.doctor->ObtenerTiempoRestante(), -1) << "never timed while he stands in his first wait";
    // The kill is due at 3 + 0.7 = 3.7 s. This stops at about 3.65 s, with the timer still
    // running, and the next advance reaches 3.85 s, just past it.
    d.world.advance(0.75, fps);
    EXPECT_FALSE(d.doctor->playerKilled());
    EXPECT_GT(d.doctor->ObtenerTiempoRestante(), 0);
    d.world.advance(0.2, fps);
    ASSERT_TRUE(d.doctor->playerKilled()) << d.world.time().time() - t0;
    EXPECT_EQ(d.doctor->ObtenerTiempoRestante(), 0) << "never negative";
    EXPECT_TRUE(d.gameOverStarted());
    EXPECT_EQ(d.capture.clipsStarted().back(), "sfx17");
    EXPECT_TRUE(d.agent->isStopped());
    // His own game over: its sound 3 s on, then the retry and stopped time 3 s after that.
    d.world.advance(3.1, fps);
    EXPECT_EQ(d.capture.clipsStarted().back(), "sfx15");
    d.world.advance(3, fps);
    EXPECT_EQ(d.world.time().timeScale(), 0);
    EXPECT_EQ(d.log.count("¡Jugador muerto!"), 1);
    // The camera was held on his face.
    const Transform& cam = d.camera.transform();
    const Vec3 face = d.body.transform().position() + Vec3(0, 1.9f, 0);
    EXPECT_LT(angleBetween(cam.forward(), face - cam.position()), 5.f);
  }
}

TEST_F(Doctor, SteppingOutOfReachEvenForAFrameStartsTheTimeOver) {
  appear();
  ASSERT_GT(untilChase(), 0);
  world.advance(0.5);
  // 0.5 s of the 0.7 s are used up when the player steps from 1 to 2.5 units away for a single
  // frame.
  placePlayer(kStart + Vec3(2.5f, 0, 0));
  world.step(1.0 / 60);
  EXPECT_EQ(doctor->ObtenerTiempoRestante(), -1);
  placePlayer(kStart + Vec3(1, 0, 0));
  world.step(1.0 / 60);
  EXPECT_NEAR(doctor->ObtenerTiempoRestante(), 0.7f, 0.02f);
  // Had the earlier 0.5 s still counted, this would make 1.1 s and kill him. Started over, it is
  // about 0.62 s, and the 0.15 s that follow take it past 0.7 s.
  world.advance(0.6);
  EXPECT_FALSE(doctor->playerKilled());
  world.advance(0.15);
  EXPECT_TRUE(doctor->playerKilled());
}

TEST_F(Doctor, ThePullTurnsThePlayerToHimAndTheChaseWaitsForItsEnd) {
  struct Case {
    bool pull;
    float pullSeconds;
    double chaseAt;
    int fps;
  };
  // The chase starts at the later of the two ends, the first wait or the pull: a 1.5 s pull still
  // gives 3 s, a 5 s pull gives 5 s, and without a pull it is 3 s.
  for (const Case c : {Case{true, 1.5f, 3, 10}, Case{true, 1.5f, 3, 30}, Case{true, 1.5f, 3, 60}, Case{true, 1.5f, 3, 240},
                       Case{false, 1.5f, 3, 60}, Case{true, 5, 5, 60}}) {
    SCOPED_TRACE(::testing::Message() << c.pull << " " << c.pullSeconds << " at " << c.fps);
    DoctorLevel d;
    d.doctor->aplicarGiroForzado = c.pull;
    d.doctor->duracionGiroForzado = c.pullSeconds;
    d.placePlayer(DoctorLevel::kStart + Vec3(4, 0, 4));
    d.player.transform().setEulerAngles({0, 90, 0});  // looking away from him
    const Vec3 toDoctor = DoctorLevel::kStart - d.player.transform().position();
    // The player stands at +4, +4 from the doctor and faces along +x, so this begins at 135
    // degrees.
    const float before = angleBetween(d.player.transform().forward(), toDoctor);
    const double t0 = d.appear();
    d.world.advance(0.5, c.fps);
    const float early = angleBetween(d.player.transform().forward(), toDoctor);
    d.world.advance(1, c.fps);
    const float after = angleBetween(d.player.transform().forward(), toDoctor);
    if (c.pull) {
      EXPECT_LT(early, before - 1) << "turning already";
      EXPECT_LT(after, 20.f);
    } else {
      EXPECT_FLOAT_EQ(after, before);
    }
    // The start is only noticed on a frame, so the tolerance grows with the frame length: 0.15 s
    // at 10 fps. A chase that never starts returns -1 and fails here too.
    EXPECT_NEAR(d.untilChase(c.fps) - t0, c.chaseAt, 0.05 + 1.0 / c.fps);
  }
}

// Switched off in the middle of his first wait, he forgets it: the next appearance waits its
// full time again.
TEST_F(Doctor, AnAppearanceCutShortStartsItsWaitOver) {
  appear();
  world.advance(2);
  body.setActive(false);
  world.advance(5);
  EXPECT_FALSE(chasing());
  const double t1 = appear();
  // 2 s of the first wait had already passed, so a wait that merely resumed would end after 1 s
  // instead of 3.
  EXPECT_NEAR(untilChase() - t1, 3, 0.05);
}

TEST_F(Doctor, WandersNearHomeWhileThePlayerIsOutOfReachAndChasesWhenHeIsBack) {
  placePlayer(hunt_test::kIsland);
  appear();
  // With the player on the island this only shows that the first wait is over and the agent has
  // been released.
  ASSERT_GT(untilChase(), 0);
  float farthest = 0;
  Vec3 first = body.transform().position();
  bool moved = false;
  for (int i = 0; i < 10 * 60; ++i) {
    world.step(1.0 / 60);
    farthest = std::max(farthest, glm::distance(body.transform().position(), kStart));
    moved |= glm::distance(body.transform().position(), first) > 1;
  }
  EXPECT_TRUE(doctor->wandering());
  EXPECT_TRUE(moved);
  EXPECT_LE(farthest, doctor->rangoWandering + 0.5f);
  EXPECT_FALSE(doctor->timerRunning());

  placePlayer({4, 0, 3});  // the east room, through the open doorway
  // One step is enough for him to drop the wandering and take the player's place as his
  // destination.
  world.step(1.0 / 60);
  EXPECT_FALSE(doctor->wandering());
  EXPECT_LT(glm::distance(agent->destination(), Vec3(4, 0, 3)), 0.3f);
}

TEST_F(Doctor, WithoutHisAgentHeSaysSoOnceAndStaysWhereHeIs) {
  SceneObject& o = world.createObject("Broken");
  o.setActive(false);
  o.addComponent<IA_DRMorvane>();
  o.setActive(true);
  world.advance(5);
  // Switching him off and on again gives the complaint a second chance to appear; the count below
  // must still be 1.
  o.setActive(false);
  o.setActive(true);
  world.advance(1);
  EXPECT_EQ(log.count("falta el NavMeshAgent"), 1);
  EXPECT_EQ(o.transform().position(), Vec3(0));
}

// Put down deep in the ground, he has no floor to walk: one message, and he neither moves nor
// times the player standing right over him.
TEST_F(Doctor, PutDownInsideSolidGroundHeSaysSoOnceAndStaysThere) {
  body.transform().setPosition({-5, -4, -2});
  placePlayer({-5, -3, -2});
  appear();
  // Well past the 3.7 s in which a player this close would be dead if the doctor stood on the
  // floor.
  world.advance(6);
  EXPECT_EQ(log.count("fuera de la malla de navegación"), 1);
  EXPECT_EQ(body.transform().position(), Vec3(-5, -4, -2));
  EXPECT_FALSE(doctor->playerKilled());
}

TEST_F(Doctor, AKillWithoutTheManagerIsReportedAndTheLevelRunsOn) {
  doctor->managergame = nullptr;
  appear();
  // Long enough for the kill at 3.7 s, which still counts as a kill although nobody is there to
  // start the game over.
  world.advance(4);
  EXPECT_TRUE(doctor->playerKilled());
  EXPECT_EQ(log.count("sin ManagerGame"), 1);
  EXPECT_FALSE(gameOverStarted());
  world.advance(1);
  EXPECT_EQ(world.time().timeScale(), 1);
}

}  // namespace
