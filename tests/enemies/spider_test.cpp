/*
 * Steps a spider enemy through a small physics room and checks how it drops, runs, bites, jumps
 * and hisses. Room owns the world and wires player, inventory, manager and captured audio
 * together; a test calls make once, moves the player with place, and lets time pass with advance
 * or until. Outcomes are read from the spider's state, its body's position and animation, the
 * started sounds and the manager's vida. Tests that go through several cases build a new Room for
 * each, so no health or sound count carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/SpiderEnemyAI.h"
#include "enemies/SpiderFigure.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip_file.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/platform/application.h"
#include "game/ManagerGame.h"
#include "world/Inventory.h"

using namespace eng;

namespace {

// The samples are all zero because a test tells sounds apart by name alone, through Room::started.
std::shared_ptr<AudioClip> sound(const char* name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples.assign(clip->sampleRate / 4, 0.f);
  return clip;
}

// A room with a floor and a 3.2 m ceiling, the player's body, the game manager and a spider
// built as the level builds it: its own body, clips and sounds.
struct Room {
  // Must stay the first member: the initialisers below create their objects and services in it, in
  // declaration order, and hold references into it.
  World world;
  CaptureBackend& capture = world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  SceneObject& player = world.createObject("Player");
  Inventory& inventory = world.createObject("Inventory").addComponent<Inventory>();
  ManagerGame& manager = world.createObject("Manager").addComponent<ManagerGame>();
  SceneObject& body = world.createObject("Spider");
  // Null until make has run, so tests place and advance freely but read the spider only
  // afterwards.
  SpiderEnemyAI* spider = nullptr;
  int fps = 60;

  Room() {
    box("Floor", {0, -0.1f, 0}, {60, 0.2f, 60});
    box("Ceiling", {0, 3.3f, 0}, {60, 0.2f, 60});
    player.setTag("Player");
    auto& c = player.addComponent<CharacterController>();
    c.height = 1.8f;
    c.radius = 0.35f;
    c.center = {0, 0.9f, 0};
    place({20, 0, 0});
    manager.inventory = &inventory;
  }
  BoxCollider& box(const char* name, Vec3 at, Vec3 size) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(at);
    auto& b = o.addComponent<BoxCollider>();
    b.size = size;
    return b;
  }
  // Call it once per Room, since it adds components to the one body. Without withBite only the
  // attack clip is left unset; the bite's sound is still assigned, which lets a test tell hearing
  // a bite from being hurt by it.
  SpiderEnemyAI& make(Vec3 at, bool onCeiling = true, bool withBite = true) {
    body.transform().setPosition(at);
    auto& controller = body.addComponent<CharacterController>();
    controller.height = 0.7f;
    controller.radius = 0.35f;
    body.addComponent<SpiderFigure>();
    body.addComponent<Animation>().playAutomatically = false;
    auto& s = body.addComponent<SpiderEnemyAI>();
    s.managerGame = &manager;
    s.inventory = &inventory;
    s.startOnCeiling = onCeiling;
    s.isModelUpsideDown = true;
    s.idleAnimation = clips::find("spider_idle");
    s.walkAnimation = clips::find("spider_walk");
    if (withBite) s.attackAnimation = clips::find("spider_bite");
    s.jumpAnimation = clips::find("spider_jump");
    s.dropFromCeilingAnimation = clips::find("spider_drop");
    s.idleSound = sound("spider/hiss");
    s.walkSound = sound("spider/steps");
    s.attackSound = sound("spider/bite");
    s.jumpSound = sound("spider/jump");
    s.dropFromCeilingSound = sound("spider/drop");
    spider = &s;
    return s;
  }
  void place(Vec3 feet) { player.transform().setPosition(feet); }
  void advance(double seconds) { world.advance(seconds, fps); }
  // Counts from the creation of the room and needs the exact name, so a test compares totals, not
  // what happened since its last step.
  int started(const std::string& clip) const {
    auto all = capture.clipsStarted();
    return static_cast<int>(std::count(all.begin(), all.end(), clip));
  }
  bool playing(const char* clip) const { return body.getComponent<Animation>()->isPlaying(clip); }
  // Runs until the condition holds, at most `limit` seconds; the time it took.
  template <class F>
  double until(F&& condition, double limit = 5) {
    // Returns 0 if the condition already holds. Reaching the limit is no failure in itself, so
    // callers must check the returned time or the state; the result can pass the limit by up to
    // one frame.
    double t = 0;
    while (!condition() && t < limit) {
      world.step(1.0 / fps);
      t += 1.0 / fps;
    }
    return t;
  }
};

// Room comes first among the bases, so the world is built before the test part and destroyed after
// it.
struct Spider : Room, ::testing::Test {};
struct SpiderAtFrameRate : Room, ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(FrameRates, SpiderAtFrameRate, ::testing::Values(10, 30, 60, 240));

TEST_P(SpiderAtFrameRate, HangsUntilThePlayerComesNearThenDropsLandsAndBites) {
  fps = GetParam();
  // The target frame rate belongs to the application, not to this world, so it is kept here and
  // put back below. The 30 is a marker that would show whether the spider had changed it.
  const int playersChoice = application::targetFrameRate();
  application::setTargetFrameRate(30);
  make({0, 2.85f, 0});
  place({8.5f, 0, 0});  // 8.9 units from the spider: not yet
  advance(1);
  EXPECT_TRUE(spider->onCeiling());
  EXPECT_TRUE(playing("spider_idle"));
  EXPECT_NEAR(angleBetween(body.transform().up(), -kUp), 0, 1) << "hangs upside down";
  EXPECT_TRUE(log::enabled()) << "a spider leaves the application's log alone";
  EXPECT_EQ(application::targetFrameRate(), 30) << "and the player's frame-rate choice";
  application::setTargetFrameRate(playersChoice);

  // From x = 6 the player's feet are about 6.6 units from the hanging spider, the root of 36 +
  // 8.1, against nearly 9 before.
  place({6, 0, 0});
  const double noticed = until([&] { return spider->dropping(); }, 1);
  // Five frames are half a second at 10 fps but only about 0.02 s at 240, so the bound is in
  // frames, not in seconds.
  EXPECT_LE(noticed, 5.0 / fps + 1e-6) << "noticed at the next evaluation frame";
  EXPECT_EQ(started("spider/drop"), 1);
  EXPECT_TRUE(playing("spider_drop"));

  const double fall = until([&] { return !spider->dropping(); }, 2);
  // Solving 2.5 = 10t + 12.5t² gives t = (-10 + 15) / 25 = 0.2 s. The extra frame in the tolerance
  // allows for landing being seen only at a step.
  EXPECT_NEAR(fall, 0.2, 0.1 + 1.0 / fps) << "2.5 m starting at 10 m/s under 25 m/s²";
  EXPECT_NEAR(body.transform().position().y, SpiderFigure::footDepth, 0.1f);
  EXPECT_NEAR(angleBetween(body.transform().up(), kUp), 0, 1) << "lands on its feet";
  EXPECT_GT(glm::dot(body.transform().forward(), kRight), 0.9f) << "facing the player";
  EXPECT_FALSE(spider->landed());
  const Vec3 landedAt = body.transform().position();
  // With the next advance this brackets the landing pause: still running after 0.25 s, over by
  // 0.35 s plus one frame.
  advance(0.25);
  EXPECT_FALSE(spider->landed());
  EXPECT_EQ(body.transform().position(), landedAt) << "still during the landing pause";
  advance(0.1 + 1.0 / fps);
  EXPECT_TRUE(spider->landed());

  // Runs at the player and bites as soon as it is within reach, then every 1.5 s.
  const double reached = until([&] { return spider->attacking(); }, 3);
  // Starting 6 units away with a reach of 2 at 3 units a second takes 4 / 3, or about 1.33 s. At
  // 10 fps the five frames widen the tolerance to 0.6 s.
  EXPECT_NEAR(reached, (6 - 2.0) / 3, 0.1 + 5.0 / fps) << "it sees the player every fifth frame";
  EXPECT_TRUE(playing("spider_bite"));
  EXPECT_EQ(manager.vida, 100);
  advance(0.75);  // halfway between the damage of one bite and the next
  EXPECT_EQ(manager.vida, 90);
  EXPECT_EQ(started("spider/bite"), 1);
  advance(1.5);
  EXPECT_EQ(manager.vida, 80);
  advance(1.5);
  EXPECT_EQ(manager.vida, 70);
}

TEST_F(Spider, ABiteOnlyHurtsAPlayerStillInReachAliveAndWithItsClip) {
  struct Case {
    const char* what;
    bool withBite;
    bool dead;
    bool stepsBack;
    int vida;
  };
  for (const Case& c : {Case{"stays", true, false, false, 90}, Case{"steps back", true, false, true, 100},
                        Case{"no bite clip", false, false, false, 100}, Case{"already dead", true, true, false, 100}}) {
    Room s;
    s.make({0, SpiderFigure::footDepth, 0}, false, c.withBite);
    s.inventory.dead = c.dead;
    s.place({1.5f, 0, 0});
    // After 0.2 s the bite has begun but has not hurt yet, which is why moving the player to x = 4
    // now can still save him. By 0.65 s the damage moment is past in every case.
    s.advance(0.2);
    EXPECT_TRUE(s.spider->attacking()) << c.what;
    if (c.stepsBack) s.place({4, 0, 0});
    s.advance(0.45);
    EXPECT_EQ(s.manager.vida, c.vida) << c.what;
    if (!c.withBite) {
      EXPECT_EQ(s.started("spider/bite"), 1) << "the bite is still heard";
      s.advance(1.5);
      EXPECT_EQ(s.manager.vida, 100);
    }
  }
}

TEST_F(Spider, ItsKillingBiteEndsTheGameAndItBitesTheDeadNoMore) {
  make({0, SpiderFigure::footDepth, 0}, false);
  advance(0.1);
  // One bite takes 10, as the 100 to 90 step in the drop test shows, so this leaves exactly one
  // bite of life.
  manager.vida = 10;
  place({1.5f, 0, 0});
  advance(0.8);
  EXPECT_EQ(manager.vida, 0);
  EXPECT_TRUE(inventory.dead) << "the game over of lost health has begun";
  // Long enough for a further bite at the 1.5 s interval: its sound must start again while vida
  // stays at 0 and does not go negative.
  advance(3);
  EXPECT_EQ(manager.vida, 0) << "later bites find the player dead";
  EXPECT_GE(started("spider/bite"), 2);
}

TEST_F(Spider, JumpsALowObstacleOnceASecondButPressesAgainstATallOne) {
  const int obstacles = layers::index("Obstacles");
  for (float height : {1.f, 2.f}) {
    Room s;
    s.make({0, SpiderFigure::footDepth, 0}, false);
    s.spider->obstacleLayer = {"Obstacles"};
    // Centred at half its height, the crate stands on the floor. It spans x from 0.9 to 1.3, which
    // leaves the 0.35 wide spider at x = 0 a gap of 0.55 before contact.
    BoxCollider& crate = s.box("Crate", {1.1f, height / 2, 0}, {0.4f, height, 2});
    crate.object().setLayer(obstacles);
    s.place({8, 0, 0});
    int jumps = 0;
    bool wasJumping = false;
    float peak = 0;
    for (int i = 0; i < 60 * 2; ++i) {
      s.world.step(1.0 / 60);
      // Counts only the change from not jumping to jumping, so a jump lasting many frames counts
      // once.
      if (s.spider->jumping() && !wasJumping) ++jumps;
      wasJumping = s.spider->jumping();
      // Only the first jump sets the peak, so a later one started from another height cannot
      // distort it.
      if (jumps == 1 && wasJumping) peak = std::max(peak, s.body.transform().position().y);
    }
    if (height == 1.f) {
      EXPECT_GE(jumps, 1);
      EXPECT_LE(jumps, 2) << "at most one jump a second";
      // The rise is v² / 2g = 100 / 50 = 2 m, with the same 25 m/s² as the fall from the ceiling.
      EXPECT_NEAR(peak - SpiderFigure::footDepth, 2, 0.15f) << "starts at 10 m/s and peaks 2 m up";
      EXPECT_EQ(s.started("spider/jump"), jumps);
    } else {
      EXPECT_EQ(jumps, 0);
      EXPECT_LT(s.body.transform().position().x, 1.1f) << "held by the crate";
      EXPECT_GT(s.started("spider/steps"), 1) << "still running at it";
    }
  }
}

TEST_F(Spider, SpawnedInsideAWallItSaysSoOnceAndNeverMoves) {
  // Captures before the spider is made, so a message from its very first frame is counted too.
  LogCapture log;
  // The wall fills x from 2.8 to 3.2 and the spider is put at its centre, so they overlap from the
  // start.
  box("Wall", {3, 1.5f, 0}, {0.4f, 3, 6});
  make({3, SpiderFigure::footDepth, 0}, false);
  place({6, 0, 0});
  advance(3);
  EXPECT_EQ(log.count("aparece dentro de una pared; la araña se queda quieta."), 1);
  EXPECT_NEAR(body.transform().position().x, 3, 1e-4f);
  EXPECT_EQ(manager.vida, 100);
}

TEST_F(Spider, WithoutAPlayerItSitsStillAndHissesEveryFiveSeconds) {
  // The player's object stays in the room; losing the tag before the spider exists is what leaves
  // it without a player.
  player.setTag("Untagged");
  make({0, SpiderFigure::footDepth, 0}, false);
  advance(11);
  // Two hisses fit into 11 s, near 5 and 10. One more right at the start would make three.
  EXPECT_EQ(started("spider/hiss"), 2);
  EXPECT_TRUE(playing("spider_idle"));
  EXPECT_NEAR(body.transform().position().x, 0, 1e-4f);
}

}  // namespace
