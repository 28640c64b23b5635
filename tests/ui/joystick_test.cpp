/*
 * Feeds touches to a floating joystick one frame at a time and checks where its background
 * appears, what deflection it reports and when it lets go. The fixture attaches the control to the
 * left half of the screen and gives it a background and a handle to move. A press fixes the
 * centre, later moves of the same finger are measured from there, and the lift returns the
 * direction to zero. The finger ids therefore matter as much as the positions.
 */
#include "engine/ui/joystick.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ui_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {
// The stick lives on the left half of the screen; its background is 200 wide, a radius of 100.
struct Joystick : UiFixture {
  UiFloatingJoystick stick;
  UiElement& region = add({0, 0}, {0, 0}, "joystick area");
  UiElement& background = add(region, {0, 0}, {200, 200}, "background");
  UiElement& knob = add(background, {0, 0}, {80, 80}, "handle");
  UiImage backgroundImage, knobImage;
  Joystick() {
    region.setAnchors({0, 0}, {0.5f, 1});
    region.setOffsets({0, 0}, {0, 0});
    region.setControl(&stick);
    background.setGraphic(&backgroundImage);
    knob.setGraphic(&knobImage);
    stick.background = &background;
    stick.handle = &knob;
    // Runs a frame without touches so that the stick hides its background before a test begins.
    frame();
  }
  // The midpoint of two opposite corners is the centre wherever the pivot lies.
  Vec2 backgroundCentre() {
    auto c = background.screenCorners();
    return (c[0] + c[2]) * 0.5f;
  }
};
}  // namespace

TEST_F(Joystick, AppearsUnderTheFingerAndReportsItsDeflection) {
  EXPECT_FALSE(background.active);
  frame({down(3, {400, 300})});
  EXPECT_TRUE(stick.held());
  EXPECT_TRUE(background.active);
  expectNear(backgroundCentre(), {400, 300});
  EXPECT_EQ(stick.direction(), Vec2(0, 0));

  frame({move(3, {450, 300})});
  EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-5);
  EXPECT_NEAR(stick.vertical(), 0, 1e-5);
  expectNear(knob.anchoredPosition, {50, 0});

  frame({move(3, {400, 500})});  // twice the radius: clamped
  EXPECT_NEAR(stick.vertical(), 1, 1e-5);
  frame({move(3, {600, 500})});
  // The offset is (200, 200), longer than the radius. It is shortened by length and not per axis,
  // so a diagonal gives about 0.707 on both axes and never more than 1 in total.
  EXPECT_NEAR(stick.horizontal(), std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(glm::length(stick.direction()), 1, 1e-5);
  frame({move(3, {1500, 300})});  // the finger may leave the region and still steer
  EXPECT_NEAR(stick.horizontal(), 1, 1e-5);

  frame({up(3, {1500, 300})});
  EXPECT_FALSE(stick.held());
  EXPECT_EQ(stick.direction(), Vec2(0, 0));
  EXPECT_FALSE(background.active);
}

TEST_F(Joystick, OtherFingersLeaveItAlone) {
  frame({down(1, {400, 300})});
  frame({move(1, {430, 300}), down(2, {200, 600}), down(3, {1500, 500})});
  // Finger 2 went down in the region while finger 1 held the stick, and finger 3 went down outside
  // it. Neither move changes the 30 / 100 reported for finger 1.
  frame({move(2, {100, 100}), move(3, {1600, 400})});
  EXPECT_EQ(stick.finger(), 1);
  EXPECT_NEAR(stick.horizontal(), 0.3f, 1e-5);
  EXPECT_NEAR(stick.vertical(), 0, 1e-5);
  frame({up(2, {100, 100})});
  EXPECT_TRUE(stick.held());
  frame({up(1, {430, 300})});
  frame({move(3, {1700, 400})});  // a finger that went down elsewhere never takes over
  EXPECT_FALSE(stick.held());
}

TEST_F(Joystick, OnlyItsRegionAndWhatLiesAboveIt) {
  frame({down(0, {1500, 300})});  // the right half belongs to looking around
  EXPECT_FALSE(stick.held());
  frame({up(0, {1500, 300})});

  UiButton pause;
  UiImage pauseImage;
  // Centred at (960 - 860, 540 + 440) = (100, 980), inside the stick's region but above it in
  // drawing order, so the tap belongs to the button.
  UiElement& pauseElement = add({-860, 440}, {100, 100}, "pause");
  pauseElement.setGraphic(&pauseImage);
  pauseElement.setControl(&pause);
  int paused = 0;
  pause.onClick.push_back([&] { ++paused; });
  tap({100, 980});
  EXPECT_EQ(paused, 1);
  EXPECT_FALSE(stick.held());
}

TEST_F(Joystick, RadiusScalesWithTheScreenAndDeadZone) {
  setScreen({1280, 720});
  stick.deadZone = 0.2f;
  frame({down(0, {300, 300})});
  // At 1280 x 720 the canvas scale is 2/3, so the radius of 100 units is about 66.7 pixels and
  // this move reaches full deflection.
  frame({move(0, {300 + 100 * 2.f / 3, 300})});
  EXPECT_NEAR(stick.horizontal(), 1, 1e-4);
  frame({move(0, {310, 300})});  // 0.15 of the radius
  // A deflection of 0.15 lies within the dead zone of 0.2 and reads as exactly zero.
  EXPECT_EQ(stick.direction(), Vec2(0, 0));
}
