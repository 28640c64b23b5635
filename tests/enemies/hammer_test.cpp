#include <gtest/gtest.h>

#include "dice.h"

#include "enemies/HumanFigure.h"
#include "enemies/IA_Celder.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip_file.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/colliders.h"
#include "hunt_fixture.h"
#include "world/DoorController.h"

using namespace eng;

namespace {

// The hammer patient in the west room, awake for a long while, and the door in the doorway
// between the rooms (open unless a test shuts it).
struct HammerLevel : hunt_test::Level {
  static constexpr Vec3 kStart{-5, 0, -2};
  SceneObject& frame = world.createObject("DoorFrame");
  SceneObject& doorObject = world.createObject("Door", &frame.transform());
  DoorController& door = doorObject.addComponent<DoorController>();
  SceneObject& body = world.createObject("Celder");
  NavMeshAgent* agent = nullptr;
  IA_Celder* celder = nullptr;

  HammerLevel() {
    seedDice(7);
    frame.setActive(false);  // the door's parts first, then it wakes
    auto& gate = frame.addComponent<NavMeshObstacle>();
    gate.center = {0, 1.1f, 0};
    gate.size = {0.6f, 2.2f, 2};
    doorObject.setLayer(layers::index("Doors"));
    auto& panel = doorObject.addComponent<BoxCollider>();
    panel.center = {0, 1.1f, 0};
    panel.size = {0.08f, 2.2f, 2};
    auto& swing = doorObject.addComponent<Animation>();
    swing.clips = {clips::find("door_open"), clips::find("door_close")};
    swing.playAutomatically = false;
    door.isOpen = true;
    frame.setActive(true);

    body.setActive(false);
    body.transform().setPosition(kStart);
    agent = &body.addComponent<NavMeshAgent>();
    auto& figure = body.addComponent<HumanFigure>();
    figure.prop = "hammer";
    HumanFigure::addClips(body.addComponent<Animation>());
    body.addComponent<CapsuleCollider>();
    celder = &body.addComponent<IA_Celder>();
    celder->managerGame = &manager;
    celder->inventory = &inventory;
    celder->cameraShake = &shake;
    celder->idleAnimation = clips::find("figure_idle");
    celder->walkAnimation = clips::find("figure_walk");
    celder->attackAnimation = clips::find("figure_attack");
    celder->sleepAnimation = clips::find("figure_sleep");
    celder->sonidoDormir = sound("hammer/sleep");
    celder->sonidoDespertar = sound("hammer/wake");
    celder->tiempoMinDespierto = celder->tiempoMaxDespierto = 1000;
    placePlayer(kStart + Vec3(1.5f, 0, 0));
  }
  static std::shared_ptr<AudioClip> sound(const char* name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(clip->sampleRate, 0.f);
    return clip;
  }
  void wake() { body.setActive(true); }
  void shutDoor() {
    world.step(1.0 / 60);  // the door takes its start
    door.ToggleDoor(1);
    world.advance(1.5);  // the swing ends
    EXPECT_FALSE(door.isOpen);
  }
  int health() const { return manager.vida; }
  float distanceToPlayer() const { return glm::distance(body.transform().position(), player.transform().position()); }
  // Steps until `done` holds; the game seconds it took, or -1 within `limit`.
  template <class F>
  double until(F done, double limit = 30, int fps = 60) {
    const double start = world.time().time();
    for (int f = 0; f < limit * fps; ++f) {
      if (done()) return world.time().time() - start;
      world.step(1.0 / fps);
    }
    return -1;
  }
};
struct Hammer : ::testing::Test, HammerLevel {};

// A 1 s attack clip: the blow lands at 0.38 s, he is back to idle at 0.88 s, and the next blow
// comes no sooner than 2 s after the first began.
TEST_F(Hammer, TheBlowLandsAtItsMomentInTheClipAndComesEveryTwoSeconds) {
  for (int fps : {10, 30, 60, 240}) {
    SCOPED_TRACE(fps);
    HammerLevel h;
    const double frame = 1.0 / fps + 1e-3;
    h.wake();
    h.world.step(1.0 / fps);
    ASSERT_TRUE(h.celder->attacking());
    EXPECT_EQ(h.celder->estado(), "attack");
    const double blow = h.until([&] { return h.health() < 100; }, 2, fps);
    EXPECT_NEAR(blow, 0.38, frame);
    EXPECT_EQ(h.health(), 70);
    EXPECT_TRUE(h.shake.shaking());
    const double done = h.until([&] { return !h.celder->attacking(); }, 2, fps);
    // Each of the two waits ends on a frame: up to a frame late apiece.
    EXPECT_NEAR(blow + done, 0.88, 2 * frame);
    EXPECT_EQ(h.celder->estado(), "idle");
    const double next = h.until([&] { return h.health() < 70; }, 3, fps);
    EXPECT_NEAR(blow + done + next, 2.38, 2 * frame) << "the next attack starts two seconds after the first";
  }
}

TEST_F(Hammer, ABlowOnADeadPlayerShakesTheCameraButHurtsNoMore) {
  inventory.dead = true;
  wake();
  world.advance(0.5);
  EXPECT_TRUE(shake.shaking());
  EXPECT_EQ(health(), 100);
}

// Four blows take the player's 100: the game over is the one for lost health (the death camera
// comes on 0.3 s after the killing blow), and the blows that follow find him dead.
TEST_F(Hammer, TheFourthBlowKillsThePlayerWithTheGameOverForLostHealth) {
  SceneObject& deathCamera = world.createObject("DeathCamera");
  deathCamera.setActive(false);
  manager.camaraDead = &deathCamera;
  wake();
  EXPECT_NEAR(until([&] { return gameOverStarted(); }, 10), 0.38 + 3 * 2, 0.05);
  EXPECT_EQ(health(), -20);
  world.advance(0.35);
  EXPECT_TRUE(deathCamera.activeSelf()) << "neither the doctor's game over nor the specter's";
  world.advance(3);
  EXPECT_EQ(health(), -20);
}

// Behind a shut door the player is out of reach even within the hammer's range; after 5 s the
// patient walks to the door, opens it with its own control, and comes through.
TEST_F(Hammer, OpensTheShutDoorBetweenThemAndComesThrough) {
  for (int fps : {10, 60}) {
    SCOPED_TRACE(fps);
    HammerLevel h;
    h.shutDoor();
    h.body.transform().setPosition({-1.2f, 0, 0});
    h.placePlayer({0.7f, 0, 0.3f});
    h.wake();
    h.world.advance(4.5, fps);
    EXPECT_EQ(h.health(), 100) << "never struck through the door";
    EXPECT_FALSE(h.celder->searchingDoor());
    h.world.advance(0.7, fps);
    EXPECT_TRUE(h.celder->searchingDoor());
    EXPECT_EQ(h.celder->chosenDoor(), &h.doorObject);
    ASSERT_GT(h.until([&] { return h.door.isOpen; }, 5, fps), 0);
    EXPECT_GT(h.until([&] { return h.health() < 100; }, 6, fps), 0);
  }
}

TEST_F(Hammer, ADoorThePlayerOpensFirstEndsTheSearchAtTheDoor) {
  shutDoor();
  body.transform().setPosition({-6, 0, 3});
  placePlayer({6, 0, -3});
  wake();
  ASSERT_GT(until([&] { return celder->chosenDoor() != nullptr; }, 8), 0);
  door.ToggleDoor(1);  // the player's hand
  world.advance(0.3);
  EXPECT_FALSE(celder->searchingDoor());
  EXPECT_EQ(celder->chosenDoor(), nullptr);
  EXPECT_GT(until([&] { return health() < 100; }, 10), 0) << "and the chase is on again";
}

// Out of every path (the player on an island) he wanders his own room; the only door is
// open, so the search finds nothing to open, and he never walks through a wall or off the floor.
TEST_F(Hammer, WithNoWayToThePlayerHeWandersAndNeverLeavesTheGround) {
  placePlayer(hunt_test::kIsland);
  wake();
  float farthestX = -100;
  Vec3 last = body.transform().position();
  float walked = 0;
  for (int f = 0; f < 20 * 60; ++f) {
    world.step(1.0 / 60);
    const Vec3 at = body.transform().position();
    walked += glm::distance(at, last);
    last = at;
    farthestX = std::max(farthestX, at.x);
  }
  EXPECT_GT(walked, 5.f);
  EXPECT_TRUE(celder->wandering());
  EXPECT_LT(farthestX, 8.f);
  EXPECT_EQ(health(), 100);
}

TEST_F(Hammer, SleepsOnHisFeetAndWakesWhenHisTimeComesNotWhenThePlayerIsNear) {
  celder->tiempoMinDespierto = celder->tiempoMaxDespierto = 1;
  celder->tiempoMinDormido = celder->tiempoMaxDormido = 3;
  placePlayer({6, 0, 3});
  wake();
  world.advance(1.05);
  EXPECT_TRUE(celder->sleeping());
  EXPECT_EQ(celder->estado(), "sleep");
  EXPECT_EQ(capture.played().back().clip, "hammer/sleep");
  EXPECT_EQ(capture.played().back().kind, PlayedSound::Kind::AtPoint);
  placePlayer(body.transform().position() + Vec3(1, 0, 0));
  world.advance(2.8);
  EXPECT_TRUE(celder->sleeping());
  EXPECT_EQ(health(), 100) << "a sleeping patient strikes nobody";
  world.advance(0.3);
  EXPECT_FALSE(celder->sleeping());
  EXPECT_EQ(capture.played().back().clip, "hammer/wake");
  EXPECT_NEAR(celder->nextSleepAt() - world.time().time(), 1, 0.3);
  EXPECT_GT(until([&] { return health() < 100; }, 2), 0);
}

// Stuck where he stands (he cannot walk), he is freed and teleports. The teleport begins in
// the walk, he falls asleep while it runs, and it still ends: he arrives, solid again, asleep.
TEST_F(Hammer, ATeleportBegunWhileWalkingEndsWhileAsleep) {
  celder->velocidadEnemigo = 0;
  celder->probabilidadTeletransporte = 1;
  celder->tiempoMinDespierto = celder->tiempoMaxDespierto = 3.5f;  // half-way through the teleport
  placePlayer({6, 0, 3});
  wake();
  ASSERT_GT(until([&] { return celder->teleporting(); }, 5), 0);
  EXPECT_NEAR(world.time().time(), 3, 0.1) << "stuck for three seconds";
  const Vec3 from = body.transform().position();
  ASSERT_GT(until([&] { return celder->sleeping(); }, 1), 0);
  EXPECT_TRUE(celder->teleporting());
  EXPECT_FALSE(body.getComponent<CapsuleCollider>()->enabled());
  ASSERT_GT(until([&] { return !celder->teleporting(); }, 2), 0);
  EXPECT_TRUE(celder->sleeping());
  EXPECT_EQ(celder->estado(), "sleep");
  EXPECT_TRUE(body.getComponent<CapsuleCollider>()->enabled());
  EXPECT_GE(glm::distance(body.transform().position(), player.transform().position()), 8.f);
  EXPECT_GT(glm::distance(body.transform().position(), from), 0.5f);
}

// Switched off by his zone in the middle of a swing, the blow never lands; switched on again
// he is not left frozen in that attack.
TEST_F(Hammer, AnAttackCutOffMidSwingLeavesHimFreeToStrikeAgain) {
  wake();
  world.advance(0.2);
  ASSERT_TRUE(celder->attacking());
  body.setActive(false);
  world.advance(3);
  EXPECT_EQ(health(), 100);
  EXPECT_FALSE(celder->attacking());
  body.setActive(true);
  EXPECT_GT(until([&] { return health() < 100; }, 3), 0);
}

// Put down deep in the ground, he has no floor to walk: one message, and he neither frees
// himself through the ground nor strikes the player within his reach.
TEST_F(Hammer, PutDownInsideSolidGroundHeSaysSoOnceAndNeverMoves) {
  body.transform().setPosition({-5, -4, -2});
  placePlayer({-5, -3, -1});
  wake();
  world.advance(8);
  EXPECT_EQ(log.count("fuera de la malla de navegación"), 1);
  EXPECT_EQ(body.transform().position(), Vec3(-5, -4, -2));
  EXPECT_EQ(health(), 100);
}

TEST_F(Hammer, BadReferencesLeaveHimStandingWithOneMessage) {
  struct Case {
    const char* what;
    bool agent, animation;
  };
  for (const Case c : {Case{"el NavMeshAgent", false, true}, Case{"la animación", true, false}}) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    World w;
    SceneObject& o = w.createObject("Celder");
    if (c.agent) o.addComponent<NavMeshAgent>();
    if (c.animation) o.addComponent<Animation>();
    o.addComponent<IA_Celder>();
    w.advance(2);
    EXPECT_EQ(log.count(std::string("falta ") + c.what), 1);
    EXPECT_EQ(o.transform().position(), Vec3(0));
  }
  // No player in the level: a warning, and he stays inert.
  LogCapture log;
  World w;
  SceneObject& o = w.createObject("Celder");
  o.addComponent<NavMeshAgent>();
  o.addComponent<Animation>();
  auto& c = o.addComponent<IA_Celder>();
  w.advance(2);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "No player target found"));
  EXPECT_EQ(c.estado(), "idle");
}

}  // namespace
