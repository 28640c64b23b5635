#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_session.h"
#include "app/window_loop.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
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

// The frame-rate choice in the settings store, for one test: none, 30 or 60.
struct StoredFrameRate {
  explicit StoredFrameRate(int fps) {
    if (fps > 0) Settings::global().setInt("FPSLimit", fps);
    else Settings::global().deleteKey("FPSLimit");
  }
  ~StoredFrameRate() {
    Settings::global().deleteKey("FPSLimit");
    application::setVSyncCount(1);
    application::setTargetFrameRate(-1);
  }
};

// The title menu in the game's own window loop, on the offscreen driver, which has no screen to
// wait for: the window asks for vertical sync as it opens and it never comes, as under Xvfb and
// on some phones' drivers. The rate is 60 unless the settings say otherwise.
TEST(WindowLoop, WithVerticalSyncRefusedTheTitleMenuIsHeldToTheTargetRateAndSaysSoOnce) {
  WindowOptions o;
  o.headless = true;
  o.width = 320;
  o.height = 180;
  struct Case {
    int stored;   // "FPSLimit" in the settings; 0 none
    double work;  // seconds of a frame's own work
    double fps;
  };
  for (const Case c : {Case{0, 0.002, 60}, Case{30, 0.004, 30}, Case{60, 0.012, 60}}) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored);
    const StoredFrameRate stored(c.stored);
    LogCapture log;
    auto window = Window::open(o);
    if (!window) GTEST_SKIP() << "no GL context on this machine";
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
}

// The frame log takes each frame as the player sees it: at the swap, with the game's own work
// told apart from the pacer's wait, so that a slow frame can be told from a held one.
TEST(WindowLoop, TheFrameLogHasALineForEveryFrameShownWithItsTimeWorkAndDrawCalls) {
  WindowOptions o;
  o.headless = true;
  o.width = 320;
  o.height = 180;
  const StoredFrameRate stored(60);
  auto window = Window::open(o);
  if (!window) GTEST_SKIP() << "no GL context on this machine";
  GameSession session;
  ASSERT_TRUE(session.start(Options{}, window->width(), window->height(), true));
  SimulatedClock clock;
  Work& work = session.world.createObject("Work").addComponent<Work>();
  work.clock = &clock;
  work.seconds = 0.012;
  const std::string path = (std::filesystem::temp_directory_path() / "asylum_frame_log_test.txt").string();
  EXPECT_EQ(FrameLog::open("/nonexistent/folder/frames.txt"), nullptr);
  {
    WindowLoop loop(session, *window, 0, clock.timer());
    auto log = FrameLog::open(path);
    ASSERT_NE(log, nullptr);
    loop.logFrames(std::move(log));
    for (int i = 0; i < 6; ++i) ASSERT_FALSE(loop.turn());
  }
  std::ifstream in(path);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line.rfind("# seconds frame_ms work_ms draw_calls", 0), 0u) << line;
  std::vector<double> frames, works;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    double seconds = 0, frame = 0, spent = 0, scale = 0;
    int calls = -1, triangles = -1;
    std::string scene;
    ASSERT_TRUE(row >> seconds >> frame >> spent >> calls >> triangles >> scale >> scene) << line;
    EXPECT_GE(calls, 0);
    EXPECT_EQ(scene, "Intro");
    frames.push_back(frame);
    works.push_back(spent);
  }
  std::remove(path.c_str());
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(frames[0], 0) << "the first frame has none before it";
  for (size_t f = 2; f < frames.size(); ++f) {
    EXPECT_NEAR(frames[f], 1000.0 / 60, 0.05) << "frame " << f;
    EXPECT_NEAR(works[f], 12, 0.05) << "frame " << f;
  }
}

}  // namespace
