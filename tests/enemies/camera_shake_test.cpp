/*
 * Checks a camera shake that adds a kick and a vibration to the camera's local pose and then
 * returns it to rest. The component takes the rest pose before the first frame, so the level sets
 * the pose and steps once before any blow. Each test then strikes with HammerImpact, advances the
 * world and compares the camera with that pose.
 */
#include <gtest/gtest.h>

#include "enemies/CameraShake.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace eng;

namespace {

// Kept apart from the fixture so that the frame-rate test can build a fresh level for each rate.
struct ShakeLevel {
  LogCapture log;
  World world;
  SceneObject& body = world.createObject("Player");
  SceneObject& camera = world.createObject("PlayerCamera", &body.transform());
  CameraShake& shake = camera.addComponent<CameraShake>();
  const Vec3 rest{0, 1.6f, 0};
  const Quat restRotation = eulerToQuat({5, 0, 0});

  ShakeLevel() {
    camera.transform().setLocalPosition(rest);
    camera.transform().setLocalRotation(restRotation);
    world.step(1.0 / 60);  // the rest pose is taken before the first frame
  }
  // The total angle away from rest, in degrees and without a sign, so kick, roll and vibration all
  // add to it.
  float tilt() const { return angleBetween(camera.transform().localRotation(), restRotation); }
  void hammerBlow() { shake.HammerImpact(2.3f, 2.0f, {0, -1, 1}, 0.6f, 1.0f); }
};
struct Shake : ::testing::Test, ShakeLevel {};

// The kick throws the view about 35 degrees (with up to 16 of roll) in 0.46 s, the shake dies
// down, and the camera comes back exactly to where it rested after about 2.3 s.
TEST_F(Shake, TheHammersBlowKicksVibratesAndComesBackToRest) {
  // The same bounds at every rate show that the motion depends on elapsed time and not on the
  // number of frames.
  for (int fps : {10, 30, 60, 240}) {
    SCOPED_TRACE(fps);
    ShakeLevel s;
    s.hammerBlow();
    // Just before the kick ends at 0.46 s, when the view is close to its farthest.
    s.world.advance(0.44, fps);
    EXPECT_GT(s.tilt(), 25.f);
    EXPECT_LT(s.tilt(), 50.f);
    EXPECT_TRUE(s.shake.shaking());
    s.world.advance(1.9, fps);
    EXPECT_LT(s.tilt(), 10.f) << "well into the return to rest";
    s.world.advance(0.3, fps);
    EXPECT_FALSE(s.shake.shaking());
    // Exact equality: the rest pose has to be put back, since merely approaching it would let
    // small errors build up over many blows.
    EXPECT_EQ(s.camera.transform().localPosition(), s.rest);
    EXPECT_EQ(s.camera.transform().localRotation(), s.restRotation);
  }
}

TEST_F(Shake, HoldsWhileTheGameIsPaused) {
  hammerBlow();
  world.advance(0.3);
  world.time().setTimeScale(0);
  const Quat held = camera.transform().localRotation();
  const Vec3 at = camera.transform().localPosition();
  world.advance(1);
  EXPECT_EQ(camera.transform().localRotation(), held);
  EXPECT_EQ(camera.transform().localPosition(), at);
  world.time().setTimeScale(1);
  world.advance(2.5);
  EXPECT_FALSE(shake.shaking());
}

TEST_F(Shake, ABlowDuringAShakeStartsItOverFromTheKick) {
  hammerBlow();
  // The second blow lands at 1.5 s, so the shake is still going at 3 s and over by 4 s.
  world.advance(1.5);
  hammerBlow();
  world.advance(1.5);
  EXPECT_TRUE(shake.shaking()) << "the first shake would have been over by now";
  world.advance(1);
  EXPECT_FALSE(shake.shaking());
  EXPECT_EQ(camera.transform().localRotation(), restRotation);
}

TEST_F(Shake, WithoutADirectionTheKickOnlyRollsAndDoesNotPushBack) {
  shake.HammerImpact(2.3f, 2.0f, {0, 0, 0}, 0.6f, 1.0f);
  float farthest = 0;
  // 27 frames are 0.45 s, which stays within the kick.
  for (int i = 0; i < 27; ++i) {
    world.step(1.0 / 60);
    farthest = std::max(farthest, glm::distance(camera.transform().localPosition(), rest));
  }
  // Only the vibration may move the camera, by at most 0.02 * 2 * 0.6 = 0.024 units.
  EXPECT_LE(farthest, 0.02f * 2 * 0.6f + 1e-4f);
  // Undoing the rest rotation leaves the forward direction unchanged by a pure roll, so any angle
  // left over comes from the vibration.
  const Vec3 forward = glm::inverse(restRotation) * (camera.transform().localRotation() * kForward);
  EXPECT_LT(angleBetween(forward, kForward), 6.f) << "a roll keeps the view's direction";
}

TEST_F(Shake, EachBlowBuzzesTheDeviceOrSaysItHasNone) {
  hammerBlow();
  EXPECT_EQ(log.count("Vibration (this device has none)"), 1);
}

TEST_F(Shake, ACameraSwitchedOffMidShakeIsLeftAtRest) {
  hammerBlow();
  world.advance(0.3);
  camera.setActive(false);
  // Checked without another step: switching off must restore the pose at once, since a disabled
  // shake gets no later frame to do it.
  EXPECT_EQ(camera.transform().localRotation(), restRotation);
  EXPECT_EQ(camera.transform().localPosition(), rest);
}

}  // namespace
