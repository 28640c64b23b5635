/*
 * Steps a World by hand and checks in which frame a routine moves, ends or is stopped. Starting a
 * routine runs it at once up to its first wait, and later steps carry it on. Fader notes the
 * values, frames and names its routines reach, and the tests compare those notes with what the
 * frame rate, clock, scope or slot allows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/over.h"
#include "engine/core/routine_scope.h"
#include "engine/core/world.h"

using namespace eng;

namespace {
struct Fader : Component {
  std::vector<float> values;
  std::vector<int64_t> valueFrames;
  std::vector<std::string> log;
  // Stays -1 until a fade gets past its co_await, so -1 after a run means it was frozen or
  // stopped.
  int64_t doneFrame = -1;

  Routine fade(float seconds, Clock clock, FirstFrame first) {
    co_await Over(seconds, clock, [&](float t) {
      values.push_back(t);
      valueFrames.push_back(world().frame());
    }, first);
    doneFrame = world().frame();
  }
  // The name is taken by value because a coroutine keeps such parameters across its wait; a
  // reference to the caller's temporary string would dangle.
  Routine wait(std::string name, double seconds) {
    co_await Seconds(seconds);
    log.push_back(name);
  }
  Routine awaitSlot(RoutineSlot& slot) {
    co_await slot;
    log.push_back("slot over");
  }
};

struct RoutineTools : ::testing::Test {
  World world;
  // Must stay below world: members are initialised in order of declaration, and this one is made
  // from world.
  Fader& f = world.createObject("f").addComponent<Fader>();
};

// Starting from inside a frame, as a component does: the frame's delta is already known.
void startInFrame(World& world, Fader& f, Routine r, int fps) {
  world.step(1.0 / fps);
  // The caller builds the routine before the step, yet its first value carries the frame number
  // after it: the body first runs here.
  f.startRoutine(std::move(r));
}
}  // namespace

TEST_F(RoutineTools, BothFirstFrameConventionsAtEveryFrameRate) {
  // 0.53 s is no whole number of frames at any of these rates, so float sums cannot move an end.
  const float seconds = 0.53f;
  for (int fps : {10, 30, 60, 240}) {
    for (FirstFrame first : {FirstFrame::Advances, FirstFrame::ShowsStart}) {
      World w;
      Fader& x = w.createObject("x").addComponent<Fader>();
      startInFrame(w, x, x.fade(seconds, Clock::Game, first), fps);
      const int64_t startFrame = w.frame();
      w.advance(1.0, fps);
      SCOPED_TRACE(testing::Message() << fps << " fps, " << (first == FirstFrame::Advances ? "advances" : "shows start"));
      // At 10 fps, 0.53 s is 5.3 frames, so 6 steps. Counted from the start frame, Advances gives
      // 6 values in frames 0 to 5, ShowsStart 7 in frames 0 to 6, and both are done in frame 6.
      const int steps = static_cast<int>(std::ceil(seconds * fps));
      ASSERT_FALSE(x.values.empty());
      EXPECT_EQ(x.valueFrames.front(), startFrame);
      EXPECT_FLOAT_EQ(x.values.back(), 1.f);
      for (size_t i = 1; i < x.values.size(); ++i) {
        EXPECT_GT(x.values[i], x.values[i - 1]);
        EXPECT_EQ(x.valueFrames[i], x.valueFrames[i - 1] + 1);
      }
      if (first == FirstFrame::Advances) {
        EXPECT_NEAR(x.values.front(), 1.f / fps / seconds, 1e-5);
        EXPECT_EQ(static_cast<int>(x.values.size()), steps);
        EXPECT_EQ(x.doneFrame, x.valueFrames.back() + 1);  // one frame shows the end value
      } else {
        EXPECT_EQ(x.values.front(), 0.f);
        EXPECT_EQ(static_cast<int>(x.values.size()), steps + 1);
        EXPECT_EQ(x.doneFrame, x.valueFrames.back());
      }
    }
  }
}

TEST_F(RoutineTools, TimeScaleZeroFreezesTheGameClockButNotTheRealOne) {
  Fader& real = world.createObject("real").addComponent<Fader>();
  world.time().setTimeScale(0);
  world.step(1.0 / 60);
  f.startRoutine(f.fade(0.5f, Clock::Game, FirstFrame::Advances));
  real.startRoutine(real.fade(0.5f, Clock::Real, FirstFrame::Advances));
  world.advance(1.0, 60);
  EXPECT_EQ(f.doneFrame, -1);
  // Advances counts the frame's delta before the first value, but at scale 0 that delta is 0.
  for (float v : f.values) EXPECT_EQ(v, 0.f);
  EXPECT_GT(real.doneFrame, 0);
  EXPECT_FLOAT_EQ(real.values.back(), 1.f);
  world.time().setTimeScale(1);
  world.advance(0.6, 60);
  EXPECT_GT(f.doneFrame, 0);
}

TEST_F(RoutineTools, ZeroDurationShowsTheEndAndGoesOnAtOnce) {
  for (float seconds : {0.f, -1.f}) {
    f.values.clear();
    f.doneFrame = -1;
    f.startRoutine(f.fade(seconds, Clock::Game, FirstFrame::ShowsStart));
    // ShowsStart would otherwise report 0 first. Here the end value is the only one, and it
    // arrives before startRoutine returns, as no step runs in between.
    EXPECT_EQ(f.values, std::vector<float>{1.f});
    EXPECT_EQ(f.doneFrame, world.frame());
  }
}

TEST_F(RoutineTools, ClearingOrDestroyingAScopeStopsItsRoutinesMidWait) {
  auto scope = std::make_unique<RoutineScope>(f);
  startInFrame(world, f, f.wait("outside", 0.5), 60);
  scope->start(f.wait("inside", 0.5));
  scope->start(f.fade(1, Clock::Game, FirstFrame::Advances));
  world.advance(0.2, 60);
  EXPECT_TRUE(scope->running());
  scope->clear();
  EXPECT_FALSE(scope->running());
  const size_t valuesAtClear = f.values.size();
  world.advance(1.0, 60);
  EXPECT_EQ(f.log, std::vector<std::string>{"outside"});
  EXPECT_EQ(f.values.size(), valuesAtClear);
  EXPECT_EQ(f.doneFrame, -1);

  f.log.clear();
  scope->start(f.wait("again", 0.5));
  scope.reset();
  world.advance(1.0, 60);
  EXPECT_TRUE(f.log.empty());
}

TEST_F(RoutineTools, StartingInASlotStopsTheRoutineItHeld) {
  RoutineSlot slot(f);
  f.startRoutine(f.awaitSlot(slot));  // empty slot: goes on at once
  EXPECT_EQ(f.log, std::vector<std::string>{"slot over"});
  f.log.clear();

  slot.start(f.wait("first", 0.5));
  f.startRoutine(f.awaitSlot(slot));
  world.advance(0.2, 60);
  slot.start(f.wait("second", 0.5));
  world.advance(1.0, 60);
  // The waiter was tied to "first", so replacing that routine wakes it before "second" ends. The
  // extra parentheses keep the macro from splitting the list at its comma.
  EXPECT_EQ(f.log, (std::vector<std::string>{"slot over", "second"}));
  EXPECT_FALSE(slot.running());
}

TEST_F(RoutineTools, ScopedRoutinesStillEndWithTheirComponent) {
  RoutineScope scope(f);
  scope.start(f.wait("inside", 0.5));
  // The scope is neither cleared nor destroyed here; disabling the component is enough to end the
  // routine.
  f.setEnabled(false);
  EXPECT_FALSE(scope.running());
  world.advance(1.0, 60);
  EXPECT_TRUE(f.log.empty());
}
