#include <gtest/gtest.h>

#include "effects/BlinkWakeEffect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/components/image.h"

using namespace eng;

namespace {

// The eyelid overlay on a black image, with a curve that rises from 0 to 1 (as the level uses)
// so that every animation moves from its start alpha to its target.
struct Blink : ::testing::Test {
  World world;
  SceneObject& overlay = world.createObject("Eyelid");
  Image& image = overlay.addComponent<Image>();
  BlinkWakeEffect* blink = nullptr;

  // Adds the component, lets `configure` set it up, and runs the first frame.
  void make(bool startAwake, bool autoStart, void (*configure)(BlinkWakeEffect&) = nullptr) {
    image.color = Color(0.02f, 0, 0, 0.5f);
    blink = &overlay.addComponent<BlinkWakeEffect>();
    blink->blinkCurve = Curve::linear(0, 0, 1, 1);
    blink->startAwake = startAwake;
    blink->autoStart = autoStart;
    if (configure) configure(*blink);
    world.step(1 / 60.0);
  }
  float alpha() const { return image.color.a; }
  // Game time at which the sequence ends, and how many times the eyes closed fully.
  struct Run {
    double end = -1;
    int closings = 0;
    float highest = 0, lowest = 1;
  };
  Run runToEnd(int fps, double limit = 20) {
    Run r;
    bool closed = false;
    const double start = world.time().time();
    while (blink->IsWaking() && world.time().time() - start < limit) {
      world.step(1.0 / fps);
      r.highest = std::max(r.highest, alpha());
      r.lowest = std::min(r.lowest, alpha());
      if (alpha() >= 1 && !closed) ++r.closings;
      closed = alpha() >= 1;
    }
    if (!blink->IsWaking()) r.end = world.time().time() - start;
    return r;
  }
};

}  // namespace

TEST_F(Blink, AutoStartWakesFromClosedEyesInSixPointNineSecondsAtAnyFrameRate) {
  for (int fps : {10, 30, 60, 240}) {
    SCOPED_TRACE(fps);
    World fresh;
    SceneObject& o = fresh.createObject("Eyelid");
    Image& img = o.addComponent<Image>();
    img.color = Color(0, 0, 0, 1);
    auto& b = o.addComponent<BlinkWakeEffect>();
    b.blinkCurve = Curve::linear(0, 0, 1, 1);
    b.startAwake = false;
    b.autoStart = true;
    fresh.step(1.0 / fps);
    ASSERT_TRUE(b.IsWaking());
    int closings = 0;
    bool closed = false;
    while (b.IsWaking() && fresh.time().time() < 20) {
      fresh.step(1.0 / fps);
      if (img.color.a >= 1 && !closed) ++closings;
      closed = img.color.a >= 1;
    }
    // 0.1 s, five short blinks of 2.1 s with 2.8 s of pauses, the long blink and the last second;
    // each animation and wait ends on a frame, so the lateness is a frame per step at most.
    EXPECT_GE(fresh.time().time(), 6.9 - 1e-6);
    EXPECT_LE(fresh.time().time(), 6.9 + 24.0 / fps);
    EXPECT_EQ(closings, 6) << "five short blinks and the long one";
    EXPECT_EQ(img.color.a, 0) << "the view is left open";
    EXPECT_FLOAT_EQ(img.color.r, 0) << "only the alpha changes";
  }
}

TEST_F(Blink, TheFirstBlinkIsHalfClosedHalfwayThroughItsClosing) {
  make(false, true);  // the sequence began in this first frame
  EXPECT_EQ(alpha(), 0) << "the sequence opens the view first";
  world.advance(0.1, 240);
  EXPECT_LT(alpha(), 0.05f);
  world.advance(0.075, 240);  // half of the first blink's 0.15 s closing
  EXPECT_NEAR(alpha(), 0.5f, 0.05f);
  world.advance(0.075, 240);
  EXPECT_NEAR(alpha(), 1, 0.05f);
  world.advance(0.15, 240);
  EXPECT_NEAR(alpha(), 0, 0.05f);
  EXPECT_FLOAT_EQ(image.color.r, 0.02f);
}

TEST_F(Blink, TheLongBlinkHoldsTheEyesClosedForFourTenthsOfItsLength) {
  make(false, true, [](BlinkWakeEffect& b) { b.initialBlinks = 0; });
  // 0.1 s, then 0.27 s closing, 0.36 s closed, 0.27 s opening, then the last second.
  world.advance(0.1 + 0.27 + 0.02, 240);
  EXPECT_EQ(alpha(), 1);
  world.advance(0.32, 240);
  EXPECT_EQ(alpha(), 1);
  world.advance(0.17, 240);
  EXPECT_LT(alpha(), 1);
  EXPECT_GT(alpha(), 0);
  const Run r = runToEnd(240);
  EXPECT_NEAR(r.end + 0.1 + 0.27 + 0.02 + 0.32 + 0.17, 2.0, 0.02);
  EXPECT_EQ(r.closings, 0) << "the one long blink only";
}

TEST_F(Blink, StartingAgainDuringASequenceDoesNothingButAfterAStopItBeginsAfresh) {
  make(false, true);
  world.advance(2, 60);
  blink->StartWakeUp();
  const Run first = runToEnd(60);
  EXPECT_NEAR(first.end + 2 + 1 / 60.0, 6.9, 0.2) << "the first sequence went on undisturbed";

  blink->ResetToSleep();
  EXPECT_EQ(alpha(), 1);
  blink->StartWakeUp();
  world.advance(3, 60);
  blink->StopWakeUp();
  EXPECT_FALSE(blink->IsWaking());
  const float held = alpha();
  world.advance(1, 60);
  EXPECT_EQ(alpha(), held) << "a stop leaves the overlay as it was";
  blink->StartWakeUp();
  EXPECT_EQ(alpha(), 0) << "a fresh sequence begins by opening the view";
  const Run fresh = runToEnd(60);
  EXPECT_NEAR(fresh.end, 6.9, 0.2);
  EXPECT_EQ(fresh.closings, 6);
}

TEST_F(Blink, ClosedEyesWithoutAutoStartWaitForTheKeyOrAReset) {
  make(false, false);
  world.advance(10, 30);
  EXPECT_EQ(alpha(), 1);
  EXPECT_FALSE(blink->IsWaking());
  world.service<Input>().queue(InputEvent{InputEvent::Kind::KeyDown, 0, 0, Key::Space});
  world.step(1 / 30.0);
  EXPECT_TRUE(blink->IsWaking());
  blink->ResetToAwake();
  EXPECT_FALSE(blink->IsWaking());
  EXPECT_EQ(alpha(), 0);
}

TEST_F(Blink, StartingAwakeShowsTheViewAndAutoStartIsIgnored) {
  make(true, true);
  EXPECT_EQ(alpha(), 0);
  EXPECT_FALSE(blink->IsWaking());
}

TEST_F(Blink, GoingToSleepFadesToClosedOverOneSecondFromWhereverTheEyesAre) {
  make(false, true);
  world.advance(0.175, 240);  // half-closed in the first blink
  const float from = alpha();
  blink->GoToSleep();
  EXPECT_FALSE(blink->IsWaking());
  world.advance(0.5, 240);
  EXPECT_NEAR(alpha(), from + (1 - from) * 0.5f, 0.03f);
  world.advance(0.55, 240);
  EXPECT_EQ(alpha(), 1);
  world.advance(3, 60);
  EXPECT_EQ(alpha(), 1) << "the wake-up was stopped";
}

TEST_F(Blink, ACurveOutsideZeroToOneIsClampedAndTheDefaultCurveEndsOnItsTarget) {
  make(false, true, [](BlinkWakeEffect& b) { b.blinkCurve = Curve::linear(0, -0.5f, 1, 1.5f); });
  const Run wild = runToEnd(60);
  EXPECT_GE(wild.lowest, 0);
  EXPECT_LE(wild.highest, 1);

  // The designer's default falls from 1 to 0: each animation starts at its target and moves
  // back towards where it came from, then lands on the target.
  blink->blinkCurve = BlinkWakeEffect().blinkCurve;
  blink->StartWakeUp();
  world.advance(0.1 + 1 / 240.0, 240);
  EXPECT_GT(alpha(), 0.9f) << "closing starts closed";
  EXPECT_NEAR(runToEnd(60).end + 0.1, 6.9, 0.2);
  EXPECT_EQ(alpha(), 0);
}

TEST_F(Blink, WithTheGameStoppedTheSequenceStandsStill) {
  make(false, true);
  world.advance(0.175, 240);
  const float held = alpha();
  world.time().setTimeScale(0);
  world.advance(5, 60);
  EXPECT_EQ(alpha(), held);
  EXPECT_TRUE(blink->IsWaking());
  world.time().setTimeScale(1);
  EXPECT_NEAR(runToEnd(60).end + 0.175, 6.9, 0.2);
}
