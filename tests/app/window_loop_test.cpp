#include <gtest/gtest.h>

#include "app/game_session.h"
#include "app/window_loop.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/window.h"
#include "platform/simulated_clock.h"

using namespace eng;
using eng::test::SimulatedClock;

namespace {

// What a frame of the game costs on the simulated clock.
class Work : public Component {
 public:
  SimulatedClock* clock = nullptr;
  double seconds = 0;
  std::vector<double> deltas;

 protected:
  void onFrame() override {
    deltas.push_back(world().time().unscaledDelta());
    clock->work(seconds);
  }
};

// The title menu in the game's own window loop, on the offscreen driver, which has no screen to
// wait for: vertical sync is asked for every frame and never comes, as under Xvfb and on some
// phones' drivers.
TEST(WindowLoop, WithVerticalSyncRefusedTheTitleMenuIsHeldToTheTargetRateAndSaysSoOnce) {
  WindowOptions o;
  o.headless = true;
  o.width = 320;
  o.height = 180;
  struct Case {
    int vSync;    // what the game asked for: vertical sync (the frame-rate setting switches it off)
    int target;   // and a frame rate; -1 none, which is 60
    double work;  // seconds of a frame's own work
    double fps;
  };
  // The window asks for vertical sync as it opens; switched off later, nothing more is said.
  for (const Case c : {Case{1, -1, 0.002, 60}, Case{1, 30, 0.004, 30}, Case{1, 60, 0.012, 60}, Case{0, 30, 0.004, 30}}) {
    SCOPED_TRACE(testing::Message() << "vsync " << c.vSync << ", target " << c.target);
    LogCapture log;
    auto window = Window::open(o);
    if (!window) GTEST_SKIP() << "no GL context on this machine";
    application::setVSyncCount(c.vSync);
    application::setTargetFrameRate(c.target);
    GameSession session;
    ASSERT_TRUE(session.start(Options{}, window->width(), window->height(), true));
    SimulatedClock clock;
    Work& work = session.world.createObject("Work").addComponent<Work>();
    work.clock = &clock;
    work.seconds = c.work;
    WindowLoop loop(session, *window, 0, clock.timer());
    ASSERT_FALSE(loop.turn());
    const double start = clock.seconds();
    int frames = 0;
    while (clock.seconds() - start < 3) {
      ASSERT_FALSE(loop.turn());
      ++frames;
    }
    EXPECT_NEAR(frames, 3 * c.fps, 1) << "frames in 3 s";
    for (size_t f = 2; f < work.deltas.size(); ++f) ASSERT_NEAR(work.deltas[f], 1 / c.fps, 1e-6) << "frame " << f;
    EXPECT_EQ(window->vSyncCount(), 0);
    EXPECT_EQ(log.count("Vertical sync is not available"), 1) << "once, not every frame";
  }
  application::setVSyncCount(1);
  application::setTargetFrameRate(-1);
}

}  // namespace
