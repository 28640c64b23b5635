#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/window.h"
#include "platform/simulated_clock.h"

using namespace eng;
using eng::test::SimulatedClock;

TEST(FramePacing, TheLimiterTakesOverWhereVerticalSyncIsMissing) {
  struct Case {
    int target;
    bool vSync;
    int limit;
  };
  for (const Case c : {Case{-1, true, 0}, Case{-1, false, 60}, Case{30, false, 30}, Case{30, true, 30}, Case{60, false, 60}})
    EXPECT_EQ(FramePacer::limiterRate(c.target, c.vSync), c.limit) << c.target << (c.vSync ? " with" : " without");
}

// The window's own loop step, on a driver that refuses vertical sync (the offscreen one, as Xvfb
// and some phones do), with 2 ms of work a frame.
TEST(FramePacing, WithVerticalSyncRefusedTheWindowLoopHoldsTheTargetRate) {
  WindowOptions o;
  o.headless = true;
  o.width = 64;
  o.height = 64;
  auto window = Window::open(o);
  if (!window) GTEST_SKIP() << "no GL context on this machine";
  struct Case {
    int target;  // what the game asked for; -1 none
    double fps;
  };
  for (const Case c : {Case{-1, 60}, Case{30, 30}, Case{60, 60}}) {
    SCOPED_TRACE(c.target);
    application::setVSyncCount(1);
    application::setTargetFrameRate(c.target);
    SimulatedClock clock;
    FramePacer pacer(clock.timer());
    pacer.endFrame(*window);
    const auto start = clock.now;
    for (int frame = 0; frame < 120; ++frame) {
      clock.work(0.002);
      EXPECT_NEAR(pacer.endFrame(*window), 1 / c.fps, 1e-6) << "frame " << frame;
    }
    EXPECT_EQ(window->vSyncCount(), 0) << "the driver refused";
    EXPECT_NEAR(std::chrono::duration<double>(clock.now - start).count(), 120 / c.fps, 1e-4);
  }
  application::setVSyncCount(1);
  application::setTargetFrameRate(-1);
}
