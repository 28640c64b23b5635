/*
 * Tests the Animator, which plays named states over a mixer, and the reading of its states from a
 * file. The fixture gives each state its own range of x, so a position tells which state is
 * showing. States or a controller have to be in place before the object is activated, because
 * activation enters the default state; the tests therefore switch the object off and on around the
 * setup.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/anim/clip_file.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace eng;

namespace {

// Despite its name, the clip climbs from x to x + 1 over its length. Starting at 0, 10 and 20, the
// states' ranges do not overlap.
std::shared_ptr<AnimationClip> hold(std::string name, float x, float length) {
  Vec3Curve c{Curve::linear(0, x, length, x + 1), Curve::linear(0, 0, length, 0), Curve::linear(0, 0, length, 0)};
  return std::make_shared<AnimationClip>(std::move(name), std::vector<TransformTrack>{{"", c, {}, {}}}, length);
}

class AnimatorTest : public ::testing::Test {
 protected:
  // Runs after the members below are constructed, so the animator already exists but has had no
  // states until now.
  void SetUp() override {
    animator.addState("Idle", hold("Specter_Idle", 0, 2));
    animator.addState("Walk", hold("Specter_Walk", 10, 1));
    animator.addState("WakeUp", hold("Specter_WakeUp", 20, 1), 1, /*loop=*/false);
    specter.setActive(false);
    specter.setActive(true);  // enters the default (first) state
  }
  World world;
  SceneObject& specter = world.createObject("Specter");
  Animator& animator = specter.addComponent<Animator>();
  float x() const { return specter.transform().localPosition().x; }
};

}  // namespace

// A cross-fade's duration is a fraction of the state being left: 0.5 of Idle's 2 s is a 1 s fade.
// Measured by Walk's 1 s it would be over in half that time.
TEST_F(AnimatorTest, EntersTheFirstStateAndCrossFadesInTheCurrentStatesLength) {
  EXPECT_EQ(animator.currentState(), "Idle");
  world.advance(0.5, 60);
  animator.crossFade("Walk", 0.5f);  // half of Idle's 2 s
  EXPECT_EQ(animator.currentState(), "Walk");
  EXPECT_TRUE(animator.isInTransition());
  // Halfway through the 1 s fade, so the weight is 0.5; the next advance brings the total to 1.05
  // s, just past its end.
  world.advance(0.5, 60);
  EXPECT_NEAR(animator.mixer().find("Walk")->weight(), 0.5f, 0.02f);
  world.advance(0.55, 60);
  EXPECT_FALSE(animator.isInTransition());
  EXPECT_FALSE(animator.mixer().isPlaying("Idle"));

  const float before = animator.normalizedTime();
  animator.crossFade("Walk", 0.5f);  // already there: nothing restarts
  EXPECT_FLOAT_EQ(animator.normalizedTime(), before);
}

TEST_F(AnimatorTest, AStateThatDoesNotLoopHoldsItsLastPose) {
  animator.play("WakeUp");
  world.advance(1.5, 60);
  EXPECT_TRUE(animator.mixer().isPlaying("WakeUp"));
  // Normalised time runs on past 1 while the pose stays at the clip's end, x = 21.
  EXPECT_NEAR(animator.normalizedTime(), 1.5f, 0.02f);
  EXPECT_NEAR(x(), 21, 1e-4);

  // At speed 2, half a second covers 1 s of Idle's 2 s, which gives 0.5.
  animator.speed = 2;
  animator.play("Idle");
  world.advance(0.5, 60);
  EXPECT_NEAR(animator.normalizedTime(), 0.5f, 0.02f);
}

// Both ways of asking for the same unknown state share one report, and the current state stays.
TEST_F(AnimatorTest, UnknownStatesAreReportedOnce) {
  LogCapture log;
  animator.play("Scream");
  animator.crossFade("Scream", 0.5f);
  EXPECT_EQ(log.count("\"Scream\""), 1);
  EXPECT_EQ(animator.currentState(), "Idle");
}

TEST(AnimatorController, ReadsStatesFromAFile) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("asylum_animator_" + std::to_string(::getpid()));
  fs::create_directories(dir / "anims");
  // A length and no tracks are enough for a clip that the states can refer to.
  std::ofstream(dir / "anims" / "Specter_Idle.json") << R"({"length": 2, "tracks": []})";
  // Walk is listed first and Idle is named as default, so entering Idle below proves that the
  // default wins over the order.
  std::ofstream(dir / "anims" / "Specter.animator.json")
      << R"({"default": "Idle", "states": [{"name": "Walk", "clip": "Specter_Idle", "speed": 1.5},
                                           {"name": "Idle", "clip": "Specter_Idle", "loop": false}]})";
  setenv("ASYLUM_CONTENT", dir.c_str(), 1);
  clips::forget();

  auto controller = Assets<AnimatorController>::find("Specter");
  ASSERT_TRUE(controller);
  World world;
  SceneObject& o = world.createObject("Specter");
  // Kept inactive until the controller is assigned, so that activation finds its states.
  o.setActive(false);
  auto& animator = o.addComponent<Animator>();
  animator.controller = controller;
  o.setActive(true);
  EXPECT_EQ(animator.currentState(), "Idle");
  EXPECT_FLOAT_EQ(animator.mixer().find("Walk")->speed, 1.5f);

  struct Case {
    const char* text;
    const char* mentions;
  };
  // Each text breaks one rule: no states, a state without a clip, a clip that does not exist, a
  // number where loop wants true or false, and a default that names no state. The error must point
  // at the offending entry.
  for (Case c : {Case{R"({"states": []})", "states"},
                 Case{R"({"states": [{"name": "A"}]})", "states[0]"},
                 Case{R"({"states": [{"name": "A", "clip": "Gone"}]})", "no animation clip named \"Gone\""},
                 Case{R"({"states": [{"name": "A", "clip": "Specter_Idle", "loop": 1}]})", "states[0].loop"},
                 Case{R"({"default": "B", "states": [{"name": "A", "clip": "Specter_Idle"}]})", "default"}}) {
    LogCapture log;
    std::string error;
    EXPECT_FALSE(AnimatorController::parse(c.text, "x", error)) << c.text;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
  }

  // Restores the environment and forgets the clips before deleting their files, since later tests
  // in this process share both.
  unsetenv("ASYLUM_CONTENT");
  clips::forget();
  fs::remove_all(dir);
}
