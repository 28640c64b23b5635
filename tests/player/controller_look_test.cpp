// A game controller through scripted input: the right stick looks, its rest is dead, A acts.
#include <gtest/gtest.h>

#include "tests/player/look_rig.h"
#include "tests/ui/settings_file.h"

using namespace eng;
using When = ScriptedInput::When;

namespace {

// The rig is started on construction, so a test can script the stick at once. A stick value is
// held until the next call changes it; stick() itself runs one frame to bring it in.
struct Pad : LookRig {
  Pad() { start(); }
  void stick(PadAxis axis, float value) {
    input.script().movePad(next(), axis, value);
    world.step(1 / 60.f);
  }
};

}  // namespace

TEST(ControllerLook, TheRightStickTurnsAtARateEveryFrameRateAndRestsInItsDeadZone) {
  for (int fps : {10, 30, 60, 240}) {
    SCOPED_TRACE(fps);
    test::SettingsFile file;
    Pad pad;
    pad.stick(PadAxis::RightX, 0.15f);
    pad.world.advance(1, fps);
    EXPECT_EQ(pad.yaw(), 0) << "a stick at rest is not quite in the middle";
    pad.stick(PadAxis::RightX, 1);
    // Read after the frame that stick() runs, so only the half second below is measured: 150 * 0.5
    // = 75. At 10 fps one frame turns 15 degrees, so a lost frame would exceed the tolerance of 4.
    const float before = pad.yaw();
    pad.world.advance(0.5, fps);
    EXPECT_NEAR(pad.yaw() - before, 75, 4) << "150 degrees a second at sensitivity 10";
    pad.world.time().setTimeScale(0);
    const float paused = pad.yaw();
    pad.world.advance(0.5, fps);
    EXPECT_EQ(pad.yaw(), paused) << "no look over the paused game";
  }
}

TEST(ControllerLook, PushingUpLooksUpOrDownAsTheInvertedLookSays) {
  for (bool inverted : {false, true}) {
    // Declared before the pad, so the settings are in place when it starts and outlive it.
    test::SettingsFile file(inverted ? R"({"InvertLook": 1})" : "{}");
    Pad pad;
    pad.stick(PadAxis::RightY, 1);
    pad.world.advance(0.2);
    if (inverted) EXPECT_GT(pad.look->verticalAngle(), 10) << "down";
    else EXPECT_LT(pad.look->verticalAngle(), -10) << "up (looking up is negative)";
  }
}

TEST(ControllerLook, TheAButtonActsForOneFrameAndTheLeftStickWalks) {
  test::SettingsFile file;
  Pad pad;
  pad.input.script().pressPad(pad.next(), PadButton::A);
  pad.world.step(1 / 60.f);
  EXPECT_TRUE(pad.input.actWentDown());
  pad.world.step(1 / 60.f);
  EXPECT_FALSE(pad.input.actWentDown());
  pad.stick(PadAxis::LeftY, 1);
  EXPECT_EQ(pad.input.leftStick(), Vec2(0, 1));
  pad.stick(PadAxis::LeftY, 0.6f);
  // This fits a dead zone of 0.2 with the rest stretched to full range: (0.6 - 0.2) / (1 - 0.2) =
  // 0.5.
  EXPECT_NEAR(pad.input.leftStick().y, 0.5f, 1e-5) << "the dead zone taken out";
}
