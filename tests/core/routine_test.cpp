#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

using namespace eng;

namespace {
struct Script : Component {
  std::vector<std::string> log;
  bool flag = false;

  Routine gameWait() {
    log.push_back("begin");
    co_await Seconds(1);
    log.push_back("game");
  }
  Routine realWait() {
    co_await RealSeconds(1);
    log.push_back("real");
  }
  Routine frames() {
    for (int i = 0; i < 3; ++i) {
      co_await NextFrame();
      // The frame number shows in which step the routine resumed.
      log.push_back("f" + std::to_string(world().frame()));
    }
  }
  Routine condition() {
    co_await Until([this] { return flag; });
    log.push_back("flag");
  }
  Routine inner() {
    co_await Seconds(0.5);
    log.push_back("inner");
  }
  Routine outer() {
    co_await inner();
    log.push_back("outer");
  }
  Routine endOfFrame() {
    co_await EndOfFrame();
    log.push_back("eof");
  }
  void onFrame() override { log.push_back("frame"); }
};

struct Routines : ::testing::Test {
  World world;
  // Must stay below world: members are initialised in order, and this one is created in that
  // world.
  Script& s = world.createObject("s").addComponent<Script>();
};
}  // namespace

TEST_F(Routines, StartedRoutineRunsAtOnceUpToItsFirstWait) {
  s.startRoutine(s.gameWait());
  EXPECT_EQ(s.log, (std::vector<std::string>{"begin"}));
}

TEST_F(Routines, GameSecondsStopWithTheTimeScaleRealSecondsDoNot) {
  world.time().setTimeScale(0);
  s.startRoutine(s.gameWait());
  s.startRoutine(s.realWait());
  world.advance(2, 60);
  EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "real"), 1);
  EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "game"), 0);
  world.time().setTimeScale(1);
  // Nothing counted while the scale was 0, so the wait still needs its full second: 0.9 falls
  // short and 1.1 is past it.
  world.advance(0.9, 60);
  EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "game"), 0);
  world.advance(0.2, 60);
  EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "game"), 1);
}

// Time away in the background counts on the real clock only: real waits end on the next
// frame, game waits and the frame count stand where they were.
TEST_F(Routines, RealTimePassedInTheBackgroundEndsRealWaitsOnly) {
  s.startRoutine(s.gameWait());
  s.startRoutine(s.realWait());
  const int64_t frame = world.frame();
  world.passRealTime(5);
  EXPECT_EQ(world.frame(), frame);
  EXPECT_EQ(world.time().time(), 0);
  world.step(1.0 / 60);
  EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "real"), 1);
  EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "game"), 0);
  EXPECT_NEAR(world.time().realTime(), 5 + 1.0 / 60, 1e-9);
}

TEST_F(Routines, HalfTimeScaleDoublesAGameWait) {
  world.time().setTimeScale(0.5f);
  s.startRoutine(s.gameWait());
  // At half scale 1.9 s gives 0.95 game seconds, and the next 0.2 s brings it to 1.05.
  world.advance(1.9, 60);
  EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "game"), 0);
  world.advance(0.2, 60);
  EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "game"), 1);
}

TEST_F(Routines, FrameWaitsResumeOncePerFrameAfterTheFrameHooks) {
  s.startRoutine(s.frames());
  world.step(0.016f);
  world.step(0.016f);
  world.step(0.016f);
  world.step(0.016f);
  // Each step logs its frame hook first and then resumes the routine. The fourth has the hook
  // alone, as the loop ended in the third.
  EXPECT_EQ(s.log, (std::vector<std::string>{"frame", "f1", "frame", "f2", "frame", "f3", "frame"}));
}

TEST_F(Routines, ConditionNestedRoutineAndEndOfFrame) {
  s.startRoutine(s.condition());
  s.startRoutine(s.outer());
  // Too short for inner's half second, and the flag is still false, so neither routine may have
  // logged.
  world.advance(0.25);
  EXPECT_TRUE(s.log.empty() || s.log.back() == "frame");
  s.flag = true;
  world.advance(0.5);
  auto pos = [&](const char* what) { return std::find(s.log.begin(), s.log.end(), what) - s.log.begin(); };
  // A missing entry would give an index equal to the log's size.
  EXPECT_LT(pos("flag"), static_cast<long>(s.log.size()));
  EXPECT_LT(pos("inner"), pos("outer"));
  EXPECT_EQ(pos("outer") - pos("inner"), 1) << "the outer routine goes on as soon as the inner one ends";
  s.log.clear();
  s.startRoutine(s.endOfFrame());
  world.step(0.016f);
  EXPECT_EQ(s.log, (std::vector<std::string>{"frame", "eof"}));
}

TEST_F(Routines, StoppingDisablingAndDestroyingEndRoutines) {
  RoutineHandle h = s.startRoutine(s.gameWait());
  EXPECT_TRUE(h.running());
  s.stopRoutine(h);
  EXPECT_FALSE(h.running());

  h = s.startRoutine(s.gameWait());
  // Disabling ends the routine for good; enabling again does not bring it back.
  s.setEnabled(false);
  EXPECT_FALSE(h.running());
  s.setEnabled(true);

  h = s.startRoutine(s.realWait());
  s.object().setActive(false);
  EXPECT_FALSE(h.running());
  s.object().setActive(true);

  h = s.startRoutine(s.gameWait());
  // After the step below s refers to a destroyed component, so the checks use only the handle and
  // the world.
  world.destroy(s.object());
  world.step(0.016f);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(Routines, WaitingForAnotherRoutineHandle) {
  struct Waiter : Component {
    RoutineHandle target;
    bool done = false;
    Routine wait() {
      co_await target;
      done = true;
    }
  };
  auto& w = s.object().addComponent<Waiter>();
  w.target = s.startRoutine(s.gameWait());
  w.startRoutine(w.wait());
  world.advance(0.5);
  EXPECT_FALSE(w.done);
  while (w.target.running()) world.step(1.f / 60);
  EXPECT_TRUE(w.done) << "a routine that ends hands over in the same frame";

  w.done = false;
  w.target = s.startRoutine(s.gameWait());
  w.startRoutine(w.wait());
  s.stopRoutine(w.target);
  // Stopping does not resume the waiter from inside the call, unlike a normal end, which passes
  // control on within the same step.
  EXPECT_FALSE(w.done) << "a stopped one wakes its waiter in the next frame";
  world.step(1.f / 60);
  EXPECT_TRUE(w.done);
}

TEST_F(Routines, RoutineThatStopsItselfEndsAtItsNextWait) {
  struct SelfStop : Component {
    int steps = 0;
    Routine run() {
      ++steps;
      // A coroutine can be destroyed only while suspended, so the code up to the next co_await
      // still runs and the second increment is never reached.
      setEnabled(false);
      co_await NextFrame();
      ++steps;
    }
  };
  auto& c = s.object().addComponent<SelfStop>();
  RoutineHandle h = c.startRoutine(c.run());
  world.advance(0.1);
  EXPECT_EQ(c.steps, 1);
  EXPECT_FALSE(h.running());
}

namespace {
struct Waits : Component {
  std::vector<uint64_t> resumedAt;  // frame numbers
  Routine shortWaits(bool realTime) {
    for (int i = 0; i < 3; ++i) {
      if (realTime)
        co_await RealSeconds(0.001);
      else
        co_await Seconds(0);
      resumedAt.push_back(world().frame());
    }
  }
  Routine oneSecond(bool realTime, bool& done) {
    if (realTime)
      co_await RealSeconds(1);
    else
      co_await Seconds(1);
    done = true;
  }
};
}  // namespace

TEST(TimedWaits, AWaitNeverResumesInTheFrameItStarted) {
  for (const bool realTime : {false, true}) {
    SCOPED_TRACE(realTime);
    World world;
    auto& w = world.createObject("w").addComponent<Waits>();
    world.step(1 / 60.f);
    w.startRoutine(w.shortWaits(realTime));
    for (int f = 0; f < 5; ++f) world.step(1 / 60.f);
    // Each wait that is already due when it starts still waits for the next frame.
    EXPECT_EQ(w.resumedAt, (std::vector<uint64_t>{2, 3, 4}));
  }
}

TEST(TimedWaits, ALongFrameMovesGameTimeByAThirdOfASecondAtMost) {
  World world;
  auto& w = world.createObject("w").addComponent<Waits>();
  bool gameDone = false, realDone = false;
  w.startRoutine(w.oneSecond(false, gameDone));
  w.startRoutine(w.oneSecond(true, realDone));
  world.step(5);  // a hitch: the window was dragged, the phone woke up
  EXPECT_FLOAT_EQ(world.time().delta(), 1 / 3.f);
  EXPECT_NEAR(world.time().time(), 1 / 3.0, 1e-6);
  EXPECT_TRUE(realDone) << "real time is what passed";
  EXPECT_FALSE(gameDone) << "the game does not leap five seconds ahead";
  world.step(1 / 3.0);
  world.step(1 / 3.0);
  EXPECT_TRUE(gameDone);
}

namespace {
struct Queue : Component {
  std::vector<int> order;
  Routine wait(int name, double seconds, bool realTime) {
    if (realTime)
      co_await RealSeconds(seconds);
    else
      co_await Seconds(seconds);
    order.push_back(name);
  }
};
}  // namespace

// Replays rely on it: waits ending in one frame resume earliest end first, and those ending at
// the same moment in the order they began, however far apart they lie on the wheel.
TEST(TimedWaits, WaitsDueTogetherResumeInTheOrderTheyBegan) {
  struct Case {
    const char* what;
    double frame;  // seconds a frame
    bool realTime;
  };
  for (const Case& c : {Case{"frame by frame", 1 / 60.0, false}, Case{"one long frame", 1 / 3.0, false},
                        Case{"real time leaping past the wheel", 30.0, true}}) {
    SCOPED_TRACE(c.what);
    World world;
    auto& q = world.createObject("q").addComponent<Queue>();
    // Same moment, begun in the order 0..5, in two interleaved batches; earlier ends between.
    for (int i = 0; i < 6; ++i) q.startRoutine(q.wait(i, 0.3, c.realTime));
    q.startRoutine(q.wait(10, 0.25, c.realTime));
    q.startRoutine(q.wait(11, 9.5, c.realTime));  // beyond one turn of the wheel
    for (int i = 6; i < 9; ++i) q.startRoutine(q.wait(i, 0.3, c.realTime));
    for (int f = 0; f < 40 && q.order.size() < 10; ++f) world.step(c.frame);
    if (c.frame < 1) {
      EXPECT_EQ(q.order, (std::vector<int>{10, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
      for (int f = 0; f < 1000 && q.order.size() < 11; ++f) world.step(c.frame);
    }
    EXPECT_EQ(q.order, (std::vector<int>{10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 11}));
  }
}
