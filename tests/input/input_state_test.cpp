/*
 * Feeds hand-built window events to an InputState and checks the touches, keys, buttons, mouse
 * values and app events it reports afterwards. One beginFrame call stands for one frame, so the
 * number and order of calls matter, and empty frames are passed on purpose to let a state expire.
 * Positions go in with y down from the top of the window and are read back with y up from the
 * bottom.
 */
#include "engine/input/input_state.h"

#include <gtest/gtest.h>

using namespace eng;
using Kind = InputEvent::Kind;

namespace {
// Window pixels (origin top-left) on a 1000 x 500 screen.
InputEvent touch(Kind kind, int finger, Vec2 windowPos) {
  InputEvent e;
  e.kind = kind;
  e.finger = finger;
  e.position = windowPos;
  return e;
}
// Both windowPos and delta are in window space, so a negative delta.y means the mouse moved up.
InputEvent mouse(Kind kind, Vec2 windowPos, int button = 0, Vec2 delta = {0, 0}) {
  InputEvent e;
  e.kind = kind;
  e.button = button;
  e.position = windowPos;
  e.delta = delta;
  return e;
}
InputEvent key(Kind kind, Key k) {
  InputEvent e;
  e.kind = kind;
  e.key = k;
  return e;
}
InputEvent app(Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

struct InputFixture : ::testing::Test {
  // The height of 500 drives the expected y values: window y 400 reads back as 500 - 400 = 100.
  InputState input{{1000, 500}};
  // EXPECT_EQ records a wrong count but does not stop the test, so the checked at(0) follows it.
  // Tests call this again after each beginFrame instead of keeping the reference.
  const Touch& only() {
    EXPECT_EQ(input.touchCount(), 1);
    return input.touches().at(0);
  }
};
}  // namespace

TEST_F(InputFixture, FingerGoesThroughEveryPhaseAcrossFrames) {
  input.beginFrame({touch(Kind::TouchDown, 7, {100, 400})});
  EXPECT_EQ(only().phase, TouchPhase::Began);
  EXPECT_EQ(only().fingerId, 7);
  EXPECT_EQ(only().position, Vec2(100, 100));  // y up from the bottom

  // A finger that sends nothing is still down; only its phase changes.
  input.beginFrame({});
  EXPECT_EQ(only().phase, TouchPhase::Stationary);

  // Dragging up the screen gives a positive vertical delta; two moves in a frame add up.
  input.beginFrame({touch(Kind::TouchMove, 7, {110, 390}), touch(Kind::TouchMove, 7, {130, 380})});
  // The finger goes from window (100, 400) by way of (110, 390) to (130, 380), so the frame's
  // delta is 30 across and 20 up, while startPosition stays where it landed.
  EXPECT_EQ(only().phase, TouchPhase::Moved);
  EXPECT_EQ(only().deltaPosition, Vec2(30, 20));
  EXPECT_EQ(only().startPosition, Vec2(100, 100));

  input.beginFrame({});
  EXPECT_EQ(only().phase, TouchPhase::Stationary);
  EXPECT_EQ(only().deltaPosition, Vec2(0, 0));

  input.beginFrame({touch(Kind::TouchUp, 7, {130, 380})});
  EXPECT_EQ(only().phase, TouchPhase::Ended);

  // Ended is reported for exactly one frame; the next one removes the touch.
  input.beginFrame({});
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputFixture, QuickTapsKeepEveryPhaseVisible) {
  // Down and up within one frame, then down again: each phase gets its own frame.
  input.beginFrame({touch(Kind::TouchDown, 1, {10, 10}), touch(Kind::TouchUp, 1, {10, 10}),
                    touch(Kind::TouchDown, 1, {20, 20})});
  // Three events arrive together but come out one per frame: Began, Ended, then Began for the
  // second tap. Merging them would hide a whole tap from code that looks at the phase once a
  // frame.
  EXPECT_EQ(only().phase, TouchPhase::Began);
  input.beginFrame({});
  EXPECT_EQ(only().phase, TouchPhase::Ended);
  input.beginFrame({});
  EXPECT_EQ(only().phase, TouchPhase::Began);
  // The second tap reads 500 - 20 = 480, so its position arrives with its own delayed Began.
  EXPECT_EQ(only().position, Vec2(20, 480));
  input.beginFrame({});
  EXPECT_EQ(only().phase, TouchPhase::Stationary);
}

TEST_F(InputFixture, FingersAreIndependentAndKeepTheirOrder) {
  input.beginFrame({touch(Kind::TouchDown, 3, {900, 100}), touch(Kind::TouchDown, 1, {100, 100})});
  // Finger 3 landed before finger 1, so it stays at index 0 although its number is higher and its
  // event comes second here.
  input.beginFrame({touch(Kind::TouchMove, 1, {150, 100}), touch(Kind::TouchCancel, 3, {0, 0})});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touches()[0].fingerId, 3);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Cancelled);
  EXPECT_EQ(input.touches()[0].position, Vec2(900, 400));  // a cancel keeps the last position
  EXPECT_EQ(input.touches()[1].phase, TouchPhase::Moved);
  // A cancelled touch also lasts one frame, which leaves finger 1 alone in the list.
  input.beginFrame({});
  EXPECT_EQ(only().fingerId, 1);
  // Events of unknown fingers are dropped.
  input.beginFrame({touch(Kind::TouchMove, 9, {1, 1}), touch(Kind::TouchUp, 9, {1, 1})});
  EXPECT_EQ(input.touchCount(), 1);
}

TEST_F(InputFixture, KeysWentDownHeldWentUp) {
  input.beginFrame({key(Kind::KeyDown, Key::E)});
  EXPECT_TRUE(input.keyWentDown(Key::E));
  EXPECT_TRUE(input.keyHeld(Key::E));
  input.beginFrame({key(Kind::KeyDown, Key::E)});  // auto-repeat is not a new press
  EXPECT_FALSE(input.keyWentDown(Key::E));
  EXPECT_TRUE(input.keyHeld(Key::E));
  input.beginFrame({key(Kind::KeyUp, Key::E), key(Kind::KeyDown, Key::Unknown)});
  EXPECT_TRUE(input.keyWentUp(Key::E));
  EXPECT_FALSE(input.keyHeld(Key::E));
  input.beginFrame({});
  EXPECT_FALSE(input.keyWentUp(Key::E));

  // D drives the horizontal axis and the Up arrow the vertical one, so letters and arrows both
  // feed the axes.
  input.beginFrame({key(Kind::KeyDown, Key::D), key(Kind::KeyDown, Key::Up)});
  EXPECT_EQ(input.horizontalKeyAxis(), 1);
  EXPECT_EQ(input.verticalKeyAxis(), 1);
}

TEST_F(InputFixture, LosingFocusReleasesKeysButtonsAndFingers) {
  input.beginFrame({key(Kind::KeyDown, Key::W), touch(Kind::TouchDown, 2, {5, 5}),
                    mouse(Kind::MouseDown, {5, 5}, 1)});
  // No KeyUp, MouseUp or TouchUp is sent: the releases below must come from the focus loss itself,
  // or W would stay held after the window lost its input.
  input.beginFrame({app(Kind::FocusLost)});
  EXPECT_TRUE(input.keyWentUp(Key::W));
  EXPECT_FALSE(input.keyHeld(Key::W));
  EXPECT_TRUE(input.buttonWentUp(1));
  EXPECT_EQ(only().phase, TouchPhase::Cancelled);
  ASSERT_EQ(input.appEvents().size(), 1u);
  EXPECT_EQ(input.appEvents()[0], Kind::FocusLost);
}

TEST_F(InputFixture, MousePositionMotionWheelAndButtons) {
  // Switched off so that mouse buttons cannot add a touch, which the touchCount check below relies
  // on.
  input.setMouseActsAsFinger(false);
  input.beginFrame({mouse(Kind::MouseMove, {200, 100}, 0, {4, -6}),
                    mouse(Kind::MouseMove, {201, 99}, 0, {1, -1}), mouse(Kind::MouseDown, {201, 99}, 2)});
  EXPECT_TRUE(input.mousePresent());
  EXPECT_EQ(input.mousePosition(), Vec2(201, 401));
  // The sum of the event deltas, not the change in position: x is 4 + 1 = 5 and y is 6 + 1 = 7
  // after the flip.
  EXPECT_EQ(input.mouseDelta(), Vec2(5, 7));  // moving up the window is positive
  // The axes are the delta scaled by a tenth, so 7 pixels give 0.7.
  EXPECT_FLOAT_EQ(input.mouseAxes().y, 0.7f);
  EXPECT_TRUE(input.buttonWentDown(2));
  EXPECT_EQ(input.touchCount(), 0);

  InputEvent wheel = app(Kind::MouseWheel);
  wheel.delta = {0, -2};
  input.beginFrame({wheel, mouse(Kind::MouseUp, {201, 99}, 2)});
  // The wheel keeps its sign, unlike mouse motion, whose y is flipped.
  EXPECT_EQ(input.mouseWheel(), Vec2(0, -2));
  EXPECT_EQ(input.mouseDelta(), Vec2(0, 0));
  EXPECT_TRUE(input.buttonWentUp(2));
  EXPECT_FALSE(input.buttonHeld(2));
  EXPECT_FALSE(input.buttonHeld(7));  // no such button
  input.beginFrame({});
  EXPECT_EQ(input.mouseWheel(), Vec2(0, 0));
}

TEST_F(InputFixture, LeftButtonActsAsOneFingerWhileNoRealFingerIsDown) {
  input.beginFrame({mouse(Kind::MouseDown, {300, 250})});
  EXPECT_EQ(only().fingerId, InputState::kMouseFinger);
  EXPECT_EQ(only().phase, TouchPhase::Began);
  input.beginFrame({mouse(Kind::MouseMove, {320, 240}, 0, {20, -10})});
  EXPECT_EQ(only().phase, TouchPhase::Moved);
  // From window (300, 250) to (320, 240): 20 across and 10 up, just as for a real finger.
  EXPECT_EQ(only().deltaPosition, Vec2(20, 10));
  input.beginFrame({mouse(Kind::MouseUp, {320, 240})});
  EXPECT_EQ(only().phase, TouchPhase::Ended);
  EXPECT_TRUE(input.buttonWentUp(0));

  // A click inside one frame still shows the press before the release.
  input.beginFrame({mouse(Kind::MouseDown, {10, 10}), mouse(Kind::MouseUp, {10, 10})});
  EXPECT_EQ(only().phase, TouchPhase::Began);
  input.beginFrame({});
  EXPECT_EQ(only().phase, TouchPhase::Ended);
  // Lets the ended mouse finger leave the list, so that only() below can find finger 4 alone.
  input.beginFrame({});

  // The right button is no finger, and with a real finger down the mouse is only a mouse.
  input.beginFrame({mouse(Kind::MouseDown, {10, 10}, 1), touch(Kind::TouchDown, 4, {50, 50}),
                    mouse(Kind::MouseDown, {10, 10}, 0)});
  EXPECT_EQ(only().fingerId, 4);
  // The press still counts as a button even though it makes no touch.
  EXPECT_TRUE(input.buttonWentDown(0));
}

TEST_F(InputFixture, ResizeChangesTheFlipAndIsReported) {
  InputEvent resize = app(Kind::Resized);
  resize.position = {800, 600};
  // The resize comes before the touch in the same frame, so the flip must already use the new
  // height: 600 - 100 = 500, where the old height would give 400.
  input.beginFrame({resize, touch(Kind::TouchDown, 0, {0, 100})});
  EXPECT_EQ(input.screenSize(), Vec2(800, 600));
  EXPECT_EQ(only().position, Vec2(0, 500));
  ASSERT_EQ(input.appEvents().size(), 1u);
  EXPECT_EQ(input.appEvents()[0], Kind::Resized);
  input.beginFrame({app(Kind::Quit)});
  EXPECT_TRUE(input.quitRequested());
}
