/*
 * Steps an animation mixer by hand and reads the blended x position to see which states contribute
 * and by how much. `slide` builds clips whose x follows a known line, and `Rig` holds the mixer
 * with the pose and event lists that its update fills. A test adds states, plays or fades them,
 * steps, and then reads weights, times and x. The pose changes during a step, so x has to be read
 * after one.
 */
#include "engine/anim/mixer.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// x runs from `from` to `to` over the clip's length.
std::shared_ptr<AnimationClip> slide(std::string name, float from, float to, float length = 1,
                                     WrapMode mode = WrapMode::Once, std::string path = "") {
  Vec3Curve c{Curve::linear(0, from, length, to), Curve::linear(0, 0, length, 0), Curve::linear(0, 0, length, 0)};
  return std::make_shared<AnimationClip>(std::move(name), std::vector<TransformTrack>{{std::move(path), c, {}, {}}},
                                         length, mode);
}

struct Rig {
  AnimationMixer mixer;
  std::vector<PosedTrack> pose;
  std::vector<AnimationEvent> events;
  // Without a pose this gives NaN, which fails any near or equal comparison, so a missing track
  // cannot pass for a position of 0.
  float x() const { return pose.empty() || !pose[0].pose.position ? NAN : pose[0].pose.position->x; }
  void step(float dt, int n = 1) {
    for (int i = 0; i < n; ++i) mixer.update(dt, pose, events);
  }
};

}  // namespace

TEST(Mixer, CrossFadeSharesWeightAndStopsTheOldState) {
  Rig r;
  r.mixer.add(slide("Idle", 0, 0, 1, WrapMode::Loop), "Idle");
  // Both clips hold still, so x shows the weights directly: 0 * 0.5 + 10 * 0.5 = 5 halfway through
  // the fade.
  r.mixer.add(slide("Walk", 10, 10, 1, WrapMode::Loop), "Walk");
  r.mixer.play("Idle");
  r.step(0.1f);
  ASSERT_TRUE(r.mixer.crossFade("Walk", 0.4f));
  // Two steps make 0.2 s of the 0.4 s fade, hence half the weight on either side.
  r.step(0.1f, 2);
  EXPECT_NEAR(r.mixer.find("Idle")->weight(), 0.5f, 1e-5);
  EXPECT_NEAR(r.mixer.find("Walk")->weight(), 0.5f, 1e-5);
  EXPECT_NEAR(r.x(), 5, 1e-4);
  r.step(0.1f, 2);
  EXPECT_FALSE(r.mixer.isPlaying("Idle"));
  EXPECT_FLOAT_EQ(r.mixer.find("Walk")->weight(), 1);
  EXPECT_NEAR(r.x(), 10, 1e-4);
  // Fading to a name that was not added is refused through the return value.
  EXPECT_FALSE(r.mixer.crossFade("Run", 0.3f));
}

TEST(Mixer, HigherLayerOverridesUntilItsClipEnds) {
  Rig r;
  r.mixer.add(slide("Run", 0, 0, 1, WrapMode::Loop), "Run");
  // The layer is set before the first play, because a play stops the other states of its own
  // layer.
  r.mixer.add(slide("Bite", 4, 8, 0.5f), "Bite").layer = 1;
  r.mixer.play("Run");
  r.mixer.play("Bite");
  EXPECT_TRUE(r.mixer.isPlaying("Run")) << "a play stops its own layer only";
  r.step(0.25f);
  // 0.25 s is half of the 0.5 s clip, so x is halfway from 4 to 8, and Run's 0 does not mix in.
  EXPECT_NEAR(r.x(), 6, 1e-4);
  r.step(0.3f);  // past the end: posed at its last frame, then stopped and rewound
  EXPECT_NEAR(r.x(), 8, 1e-4);
  EXPECT_FALSE(r.mixer.isPlaying("Bite"));
  EXPECT_FLOAT_EQ(r.mixer.find("Bite")->time(), 0);
  // With the upper layer stopped, Run's constant 0 shows through again.
  r.step(0.1f);
  EXPECT_NEAR(r.x(), 0, 1e-4);
}

TEST(Mixer, PlayKeepsARunningStateAndRestartsAStoppedOne) {
  Rig r;
  AnimationState& s = r.mixer.add(slide("Open", 0, 1), "Open");
  r.mixer.play("Open");
  r.step(0.5f);
  r.mixer.play("Open");
  EXPECT_FLOAT_EQ(s.time(), 0.5f);
  EXPECT_FLOAT_EQ(s.normalizedTime(), 0.5f);
  // 0.5 + 0.6 = 1.1 s runs past the 1 s clip and stops it, so the next play begins at 0.
  r.step(0.6f);
  EXPECT_FALSE(s.playing());
  r.mixer.play("Open");
  r.step(0.25f);
  EXPECT_NEAR(r.x(), 0.25f, 1e-5);
}

TEST(Mixer, LoopingTimeKeepsGrowingAndSpeedScalesIt) {
  Rig r;
  AnimationState& s = r.mixer.add(slide("Swing", 0, 2, 2, WrapMode::Loop), "Swing");
  s.speed = 2;
  r.mixer.play("Swing");
  r.step(0.25f, 6);  // 3 s of clip time: halfway through the second cycle
  EXPECT_FLOAT_EQ(s.time(), 3.f);
  EXPECT_FLOAT_EQ(s.normalizedTime(), 1.5f);
  // 3 s is 1 s into the second 2 s cycle, where x has gone from 0 to 1.
  EXPECT_NEAR(r.x(), 1, 1e-4);
  s.setNormalizedTime(0.25f);
  // A step of zero length poses the state at its new time without moving it on: 0.25 of 2 s is 0.5
  // s, where x is 0.5.
  r.step(0);
  EXPECT_NEAR(r.x(), 0.5f, 1e-4);
}
