#include "engine/physics/capsule_mover.h"
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <string>

using namespace eng;

namespace {

// A trigger box 2 x 2 x 2 at the origin, a ball that is moved through it, and a record of
// what the listener heard, as "enter ball", "stay ball", "exit ball".
struct Zone : ::testing::Test {
  PhysicsWorld world;
  std::string zoneName = "zone", ballName = "ball";
  ColliderId zone, ball;
  std::vector<std::string> heard;
  std::function<void(const TriggerEvent&)> also;

  void SetUp() override {
    ColliderSettings t;
    t.trigger = true;
    t.user = &zoneName;
    zone = world.add(ColliderShape::box({2, 2, 2}), t);
    ColliderSettings b;
    b.user = &ballName;
    b.position = {5, 0, 0};
    ball = world.add(ColliderShape::sphere(0.5f), b);
    world.setTriggerListener([this](const TriggerEvent& e) {
      const char* phase = e.phase == TriggerPhase::Enter ? "enter " : e.phase == TriggerPhase::Stay ? "stay " : "exit ";
      heard.push_back(phase + *static_cast<std::string*>(e.otherUser));
      EXPECT_EQ(e.triggerUser, &zoneName);
      if (also) also(e);
    });
  }
  void put(ColliderId id, float x) { world.setPose(id, {x, 0, 0}, Quat(1, 0, 0, 0)); }
  std::vector<std::string> step() {
    heard.clear();
    world.updateTriggers();
    return heard;
  }
  using Heard = std::vector<std::string>;
};

TEST_F(Zone, EnterStayExitAsTheBallPasses) {
  EXPECT_EQ(step(), Heard{});
  put(ball, 1.3f);
  EXPECT_EQ(step(), Heard{"enter ball"});
  EXPECT_EQ(step(), Heard{"stay ball"});
  put(ball, -0.5f);
  EXPECT_EQ(step(), Heard{"stay ball"});
  put(ball, -1.6f);  // just clear of the face at -1
  EXPECT_EQ(step(), Heard{"exit ball"});
  EXPECT_EQ(step(), Heard{});
}

TEST_F(Zone, DisablingEitherSideEndsThePairAtOnce) {
  put(ball, 0);
  step();
  heard.clear();
  world.setEnabled(ball, false);
  EXPECT_EQ(heard, Heard{"exit ball"});
  EXPECT_EQ(step(), Heard{});
  world.setEnabled(ball, true);
  EXPECT_EQ(step(), Heard{"enter ball"});
  heard.clear();
  world.setEnabled(zone, false);
  EXPECT_EQ(heard, Heard{"exit ball"});
  world.setEnabled(zone, true);
  EXPECT_EQ(step(), Heard{"enter ball"});
  heard.clear();
  world.remove(ball);
  EXPECT_EQ(heard, Heard{"exit ball"});
  EXPECT_EQ(step(), Heard{});
}

TEST_F(Zone, AListenerThatDisablesTheZoneOnEnterHearsOneExit) {
  // As an enemy spawn zone does: it switches itself off when the player walks in.
  also = [this](const TriggerEvent& e) {
    if (e.phase == TriggerPhase::Enter) world.setEnabled(zone, false);
  };
  std::string otherName = "other";
  ColliderSettings s;
  s.user = &otherName;
  world.add(ColliderShape::sphere(0.5f), s);
  put(ball, 0);
  // Two enters were due; the first switches the zone off, so the other is never announced
  // and owes no exit.
  EXPECT_EQ(step(), (Heard{"enter ball", "exit ball"}));
  EXPECT_FALSE(world.enabled(zone));
  world.setEnabled(zone, true);
  also = nullptr;
  EXPECT_EQ(step(), (Heard{"enter ball", "enter other"}));
}

TEST_F(Zone, StaticCollidersDoNotTriggerStaticZones) {
  world.setStatic(zone, true);
  world.setStatic(ball, true);
  put(ball, 0);
  EXPECT_EQ(step(), Heard{});
  world.setStatic(ball, false);
  EXPECT_EQ(step(), Heard{"enter ball"});
}

TEST_F(Zone, ANearMissIsNoEntry) {
  // The zone's face is at x = 1 and the ball's radius 0.5: within the contact margin is not inside.
  struct Case {
    float x;
    bool inside;
  };
  for (const Case c : {Case{1.52f, false}, Case{1.505f, false}, Case{1.48f, true}}) {
    SCOPED_TRACE(c.x);
    put(ball, 5);
    step();
    put(ball, c.x);
    EXPECT_EQ(step(), c.inside ? Heard{"enter ball"} : Heard{});
  }
}

TEST_F(Zone, LayerMatrixAndTriggerSwitchDecidePairs) {
  world.setLayer(ball, 4);
  world.layers().set(0, 4, false);
  put(ball, 0);
  EXPECT_EQ(step(), Heard{});
  world.layers().set(0, 4, true);
  EXPECT_EQ(step(), Heard{"enter ball"});
  world.setTrigger(zone, false);  // a door's collider turning solid again after its swing
  EXPECT_EQ(step(), Heard{"exit ball"});
}

TEST_F(Zone, TwoTriggersMeetOnce) {
  world.setTrigger(ball, true);
  put(ball, 0.5f);
  EXPECT_EQ(step(), Heard{"enter ball"});
  EXPECT_EQ(step(), Heard{"stay ball"});
}

TEST_F(Zone, TheWalkingBodyIsSeenByTriggers) {
  CapsuleSettings s;
  s.height = 1.8f;
  s.radius = 0.4f;
  std::string bodyName = "body";
  CapsuleMover body(world, s, {-3, 0, 0}, 0, &bodyName);
  EXPECT_EQ(step(), Heard{});
  body.move({2.5f, 0, 0});
  EXPECT_EQ(step(), Heard{"enter body"});
  body.move({4, 0, 0});
  EXPECT_EQ(step(), Heard{"exit body"});
}

}  // namespace
