/*
 * Checks a specter's whole course: waking, pursuit, its pull on the player's gaze, teleporting,
 * wandering and the screamer that ends the game. A room is built with its navigation mesh and
 * manager, the specter is added with make(), and tests then move the player and let time run.
 * Results are read from the log, the specter's timers and its distance to the player. make() has
 * to come before time advances, since waking is timed from the specter's appearance. Tests that
 * are not about the screamer raise its time to 100 s so it cannot cut them short.
 */
#include <gtest/gtest.h>

#include "enemies/EspectraAI.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "game/AudioPlayer.h"
#include "game/ManagerGame.h"
#include "nav/test_room.h"
#include "world/Inventory.h"

using namespace eng;

namespace {

// The curves stay at 0 throughout, so a clip matters here for its name, length and wrap mode, not
// for any movement.
std::shared_ptr<AnimationClip> clip(const char* name, float length, WrapMode mode) {
  TransformTrack sway{"", std::nullopt, Vec3Curve{Curve::linear(0, 0, length, 0), Curve::linear(0, 0, length, 0), Curve::linear(0, 0, length, 0)}};
  return std::make_shared<AnimationClip>(name, std::vector<TransformTrack>{sway}, length, mode);
}

// The room with a wall down its middle, the player, the level's game manager with its
// specter game over, and a specter in one corner.
struct Room {
  // A plain struct rather than a fixture, so that a test can also build a fresh room for each of
  // its cases.
  LogCapture log;
  World world;
  CaptureBackend& capture = world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  SceneObject& player = world.createObject("Player");
  SceneObject& eye = world.createObject("PlayerCamera", &player.transform());
  AudioPlayer& sfx = world.createObject("AudioSFX").addComponent<AudioPlayer>();
  Inventory& inventory = world.createObject("Inventory").addComponent<Inventory>();
  ManagerGame& manager = world.createObject("Manager").addComponent<ManagerGame>();
  SceneObject& gameOver = world.createObject("GameOverCanvas");
  SceneObject& deadEspectra = world.createObject("DeadEspectra");
  SceneObject& specter = world.createObject("Espectra");
  EspectraAI* ai = nullptr;
  // Used by advance() alone; direct calls to world.step() choose their own step.
  int fps = 60;

  Room() {
    // EXPECT rather than ASSERT, because the ASSERT macros return from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(world.service<Navigation>().buildMesh(nav_test::roomGeometry()));
    player.setTag("Player");
    eye.transform().setLocalPosition({0, 1.6f, 0});
    // Eighteen clips named by their index, so a sound can be recognised by its number: the
    // screamer test looks for "sfx12".
    for (int i = 0; i < 18; ++i) {
      auto c = std::make_shared<AudioClip>();
      c->name = "sfx" + std::to_string(i);
      c->samples.assign(c->sampleRate, 0.f);
      sfx.audioClips.push_back(c);
    }
    manager.audioPlayer = &sfx;
    manager.inventory = &inventory;
    manager.canvasGameOver = &gameOver;
    manager.deadEspectra = &deadEspectra;
    manager.espectra = &specter;
    // Starts switched off, so finding it active later proves the game over turned it on.
    deadEspectra.setActive(false);
    stand({8, 0, -8});
  }
  // A `wakeClip` of 0 leaves the specter without a wake-up clip; the tests then count on it being
  // awake about 3.5 s after appearing. Call it once per room, as each call adds the components
  // again. It returns the specter's AI so that a test can change its settings before the first
  // step.
  EspectraAI& make(Vec3 at, float wakeClip = 1) {
    specter.transform().setPosition(at);
    specter.addComponent<NavMeshAgent>();
    auto& anim = specter.addComponent<Animation>();
    anim.playAutomatically = false;
    auto& s = specter.addComponent<EspectraAI>();
    s.idleAnimation = clip("Specter_Idle", 2, WrapMode::Loop);
    s.walkAnimation = clip("Specter_Walk", 1.2f, WrapMode::Loop);
    if (wakeClip > 0) s.wakeUpAnimation = clip("Specter_WakeUp", wakeClip, WrapMode::Once);
    // The wake-up clip may be null and is then skipped.
    for (auto& c : {s.idleAnimation, s.walkAnimation, s.wakeUpAnimation})
      if (c) anim.addClip(c);
    s.audioplayer = &sfx;
    s.inventory = &inventory;
    s.managergame = &manager;
    s.playerCamera = &eye;
    ai = &s;
    return s;
  }
  void stand(Vec3 at) { player.transform().setPosition(at); }
  void advance(double seconds) { world.advance(seconds, fps); }
  NavMeshAgent& agent() { return *specter.getComponent<NavMeshAgent>(); }
  // Straight-line distance, which can be shorter than the way round the wall.
  float apart() const { return glm::distance(specter.transform().position(), player.transform().position()); }
};

// `Room` is listed first, so the whole room is built before the test base.
struct Specter : Room, ::testing::Test {};
struct SpecterAtFrameRate : Room, ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(FrameRates, SpecterAtFrameRate, ::testing::Values(10, 30, 60, 240));

// The checks bracket each moment: not waking at 1.9 s but waking at 2.1 s, then still not awake at
// 2.8 s and awake at 3.25 s, around the expected 2 s plus the 1 s clip. The same bounds have to
// hold from 10 to 240 frames per second.
TEST_P(SpecterAtFrameRate, WakesTwoSecondsAndItsClipAfterAppearingThenFollowsFasterWhenNear) {
  fps = GetParam();
  make({-8, 0, -8}).timeToScreamer = 100;
  stand({-8, 0, 6});  // 14 units, reachable round the wall's end
  advance(1.9);
  EXPECT_FALSE(log.contains("Ejecutando animación de despertar"));
  EXPECT_FALSE(agent().enabled()) << "dormant";
  advance(0.2);
  EXPECT_TRUE(log.contains("Ejecutando animación de despertar"));
  EXPECT_TRUE(specter.getComponent<Animation>()->isPlaying("Specter_WakeUp"));
  advance(0.7);
  EXPECT_FALSE(ai->awake());
  advance(0.45);
  EXPECT_TRUE(ai->awake());
  EXPECT_TRUE(log.contains("Terminó animación de despertar, activando enemigo"));
  EXPECT_EQ(agent().speed, 3.5f) << "far: its walking speed";
  const float before = apart();
  advance(1);
  // At 3.5 units a second it could gain up to 3.5; asking for 2.5 leaves room for getting up to
  // speed.
  EXPECT_LT(apart(), before - 2.5f);
  EXPECT_TRUE(specter.getComponent<Animation>()->isPlaying("Specter_Walk"));
  advance(1);
  EXPECT_LT(apart(), 10);
  EXPECT_EQ(agent().speed, 5.f) << "near: it hurries";
}

// The count begins on waking, at about 3.5 s. At 7.4 s some 3.9 s have passed and nothing has
// happened; at 7.9 s the 4 s are over and the screamer has fired.
TEST_F(Specter, StayingNearItForFourSecondsSetsOffTheScreamerAndTheGameOverOnce) {
  make({-8, 0, -8}, 0);
  stand({-8, 0, 4});
  advance(3.5 + 0.3);  // awake
  ASSERT_TRUE(ai->awake());
  advance(3.6);
  EXPECT_FALSE(log.contains("¡SCREAMER ACTIVADO!"));
  advance(0.5);
  EXPECT_EQ(log.count("¡SCREAMER ACTIVADO!"), 1);
  EXPECT_TRUE(inventory.dead);
  auto started = capture.clipsStarted();
  EXPECT_NE(std::find(started.begin(), started.end(), "sfx12"), started.end()) << "its scream";
  EXPECT_TRUE(gameOver.activeSelf());
  EXPECT_TRUE(deadEspectra.activeSelf()) << "its death scene";
  EXPECT_FALSE(specter.activeSelf()) << "the game over takes it away";
}

// About 3.3 s are counted before the player steps out and 3.8 s after he returns. Together they
// exceed the 4 s needed, so the screamer would fire if leaving merely paused the count.
TEST_F(Specter, SteppingOutOfRangeStartsTheCountAgain) {
  make({-8, 0, -8}, 0);
  stand({-8, 0, 4});
  advance(3.8);
  advance(3);
  EXPECT_GT(ai->screamerTimer(), 2.5f);
  const Vec3 s = specter.transform().position();
  // Sixteen units away on the diagonal; a single step out there is enough to clear the timer.
  stand(s + Vec3(0, 0, 0) + glm::normalize(Vec3(1, 0, 1)) * 16.f);
  world.step(1.0 / 60);
  EXPECT_EQ(ai->screamerTimer(), 0);
  stand(s + Vec3(2, 0, 0));
  advance(3.8);
  EXPECT_FALSE(log.contains("¡SCREAMER ACTIVADO!"));
}

// At 7.5 units the rate is 90 × 0.5 × 2 = 90 degrees a second, at 3 units 90 × 0.8 × 2 = 144, and
// at 15 it is 0. Each distance gets a new room, so no earlier turn or movement affects the
// measure.
TEST_F(Specter, ItsPullTurnsThePlayerFasterTheNearerHeIs) {
  struct Case {
    float distance;
    float degreesPerSecond;  // from a quarter turn away: 90° × (1 - d/15) × 2
  };
  for (const Case& c : {Case{7.5f, 90}, Case{15, 0}, Case{3, 144}}) {
    Room r;
    r.make({-8, 0, -8}, 0).timeToScreamer = 100;
    r.stand({-8, 0, 9});  // 17 units: out of reach while it wakes
    r.advance(3.6);
    ASSERT_TRUE(r.ai->awake());
    r.agent().setEnabled(false);  // hold it still for the measure
    r.agent().setEnabled(true);
    r.agent().setStopped(true);
    const Vec3 s = r.specter.transform().position();
    r.stand(s + Vec3(c.distance, 0, 0));
    r.player.transform().setEulerAngles({0, 0, 0});  // looking along +z: a quarter turn from it
    r.world.step(1.0 / 60);
    // Just one step is measured, before the shrinking angle can slow the turn; multiplying by 60
    // gives the rate per second.
    const float turned = angleBetween(r.player.transform().rotation(), Quat(1, 0, 0, 0));
    EXPECT_NEAR(turned * 60, c.degreesPerSecond, c.degreesPerSecond * 0.08f + 0.5f) << c.distance;
  }
}

// The corners are about 25 units apart, over twice the 12 that allow a teleport, and at 0.5 units
// a second walking cannot close the gap. The first jump comes on waking, at about 3.5 s; the
// second is refused 4.6 s after the player moves away and has happened by 5.2 s.
TEST_F(Specter, FallenFarBehindItReappearsBesideThePlayerOnItsOwnSideOncePerCooldown) {
  make({-9, 0, -9}, 0);
  ai->teleportDistance = 12;
  ai->teleportToDistance = 3;
  ai->moveSpeed = ai->chaseSpeed = 0.5f;
  ai->timeToScreamer = 100;
  stand({9, 0, 9});
  advance(3.6);
  ASSERT_EQ(log.count("Teletransportándose hacia el jugador"), 1);
  EXPECT_NEAR(apart(), 3, 0.5f);
  const Vec3 side = glm::normalize(specter.transform().position() - player.transform().position());
  EXPECT_GT(glm::dot(side, glm::normalize(Vec3(-1, 0, -1))), 0.9f) << "on the side it came from";
  EXPECT_FALSE(ai->mayTeleport());

  stand({-9, 0, -9});
  advance(4.6);
  EXPECT_EQ(log.count("Teletransportándose hacia el jugador"), 1) << "cooling down";
  advance(0.6);
  EXPECT_EQ(log.count("Teletransportándose hacia el jugador"), 2);
}

TEST_F(Specter, AnUnreachablePlayerMakesItWanderWithPausesUntilAPathOpens) {
  make({-8, 0, -8}, 0);
  ai->timeToScreamer = 100;
  stand(nav_test::kCrateTop);
  advance(3.8);
  EXPECT_TRUE(ai->wandering());
  EXPECT_EQ(log.count("No se encontró ruta hacia el jugador, iniciando vagabundeo"), 1);
  // The pause at each wander point lasts 3 to 7 s, then the path is tried again.
  double waitedAt = -1, pause = -1;
  // Counts are taken as they stand now, since wandering has already begun; only later messages
  // mark a new leg or pause.
  int waits = log.count("Esperando en punto de vagabundeo"), goes = log.count("Vagabundeando hacia: (");
  // Gives up after 30 s of world time. `pause` is then still -1 and fails the lower bound below.
  for (int i = 0; i < 60 * 30 && pause < 0; ++i) {
    world.step(1.0 / 60);
    // A leg can start and end within one frame: its start closes the pause before it, and its
    // end opens the next one.
    if (log.count("Vagabundeando hacia: (") > goes) {
      // Skipped for a leg that no observed pause came before. It has to run before the check for a
      // new wait, which would overwrite the start time.
      if (waitedAt >= 0) pause = world.time().time() - waitedAt;
      ++goes;
    }
    if (pause < 0 && log.count("Esperando en punto de vagabundeo") > waits) waitedAt = world.time().time(), ++waits;
  }
  EXPECT_GE(pause, 3.5) << "3 s at least, and the first retry's half second";
  EXPECT_LE(pause, 7.7);
  EXPECT_EQ(log.count("No se encontró ruta hacia el jugador, iniciando vagabundeo"), 1) << "said once per switch";

  // Reachable floor again: within 0.3 s it drops the wandering, and losing the path a second time
  // logs the message anew.
  stand({8, 0, -8});
  advance(0.3);
  EXPECT_FALSE(ai->wandering());
  stand(nav_test::kCrateTop);
  advance(0.3);
  EXPECT_EQ(log.count("No se encontró ruta hacia el jugador, iniciando vagabundeo"), 2);
}

TEST_F(Specter, WithoutAPlayerOrSpawnedInsideSolidGroundItSaysSoOnceAndStaysIdle) {
  {
    Room r;
    // The player is found by tag, so changing the tag hides him from the specter while the object
    // stays in the room.
    r.player.setTag("Untagged");
    r.make({-8, 0, -8}, 0);
    r.advance(6);
    EXPECT_EQ(r.log.count("no hay jugador"), 1);
    EXPECT_EQ(r.specter.transform().position(), Vec3(-8, 0, -8));
  }
  {
    Room r;
    r.make({4, -4, 0}, 0);  // deep in the ground, far from any floor it could stand on
    r.stand({4, 0, 0});
    // Longer than waking and the screamer's count together, about 3.5 s plus 4 s. With the player
    // only 4 units away, a specter able to act would have fired by now.
    r.advance(8);
    EXPECT_EQ(r.log.count("fuera de la malla de navegación"), 1);
    EXPECT_EQ(r.ai->screamerTimer(), 0) << "a stuck specter does not act";
    EXPECT_FALSE(r.log.contains("¡SCREAMER ACTIVADO!"));
  }
}

}  // namespace
