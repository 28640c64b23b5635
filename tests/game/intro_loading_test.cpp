/*
 * Plays the intro's loading display frame by frame against a small scene and a temporary content
 * folder, and checks the bar, its label, the shimmer, the runner and the way into a level.
 * IntroScene prepares the folder, builds the scene and offers short accessors; a test then starts
 * a load either directly on the LoadingScreen or through ManagerIntro, as the menu buttons would.
 * Time moves only when a test steps the world, so durations can be checked to within a few frames.
 * The arrival of a level is recognised by an object that only the level files contain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scenes.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/text.h"
#include "engine/ui/ui_service.h"
#include "engine/ui/components/button.h"
#include "game/FailureScreen.h"
#include "game/LoadingScreen.h"
#include "game/ManagerIntro.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The intro's loading display: a 400-unit bar with its shimmer and a runner, and the label.
const char* kIntro = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "active": false},
    {"name": "Bar", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 40]}, {"type": "Image", "imageType": 1}],
     "children": [
      {"name": "Shimmer", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"}]},
      {"name": "Runner", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}]}]},
    {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "Menu"}, {"name": "Credits"}, {"name": "Levels", "active": false},
    {"name": "History", "children": [{"name": "Continue", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]},
  {"name": "Manager", "components": [{"type": "ManagerIntro", "uiMenu": "Menu", "uiCredits": "Credits",
    "UIHistory": "History", "SelectLevelMenu": "Levels", "loadingScreen": "Loader"}]},
  {"name": "Loader", "active": false, "components": [{"type": "LoadingScreen", "loadingBar": "Bar",
    "loadingMehs": "Label", "loadingPanel": "Panel", "shimmerOverlay": "Shimmer", "managerIntro": "Manager"}]}
]})";

// The process id in the folder name keeps test processes that run side by side out of each other's
// files. The destructor removes the folder and the environment variable again, so the next scene
// starts from nothing.
struct IntroScene {
  fs::path content = fs::temp_directory_path() / ("asylum_intro_" + std::to_string(getpid()));
  World world;

  IntroScene() {
    fs::create_directories(content / "scenes");
    for (const char* level : {"Level_1", "Level_1_Pesadilla"})
      std::ofstream(content / "scenes" / (std::string(level) + ".json")) << R"({"objects": [{"name": "Arrived"}]})";
    // The game's own texts, for what the screens say.
    fs::copy(contentPath("texts"), content / "texts", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The texts are copied before this line, while contentPath still leads to the game's own
    // content; from here on the scenes are read from the temporary folder.
    setenv("ASYLUM_CONTENT", content.c_str(), 1);
    world.service<UiService>();
    // Keeps loading in step with the frames. With a thread reading the file, the times measured
    // below would vary from run to run.
    world.service<Scenes>().setBackgroundLoads(false);
    std::string error;
    auto doc = parseSceneText(kIntro, "Intro.json", error);
    EXPECT_TRUE(doc) << error;
    SceneBuildReport report = buildScene(world, doc);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    // One frame lets the active components start up before a test touches them. The Loader is
    // inactive and takes part only once a test or ManagerIntro switches it on.
    world.step(1 / 60.f);
  }
  ~IntroScene() {
    unsetenv("ASYLUM_CONTENT");
    fs::remove_all(content);
  }

  // Finds inactive objects too, which the Loader and the Panel are at first. Both the name and the
  // component must exist, since the results are dereferenced at once; after the level has arrived
  // the intro's names can no longer be used.
  template <class T>
  T& on(const char* name) { return *world.findIncludingInactive(name)->getComponent<T>(); }
  LoadingScreen& loader() { return on<LoadingScreen>("Loader"); }
  Image& bar() { return on<Image>("Bar"); }
  const std::string& label() { return on<Text>("Label").text; }
  bool arrived() { return world.find("Arrived") != nullptr; }
  void frame() { world.step(1 / 60.f); }
  // Runs whole frames and drops any fraction: run(0.1) is 6 frames, run(3) is 180.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) frame();
  }
  // Starts loading the normal level and runs frames until the level arrives (or 10 s pass);
  // calls `each` after every frame with the real time since the start.
  template <class F>
  double loadLevel(F&& each) {
    world.findIncludingInactive("Loader")->setActive(true);
    const double start = world.time().realTime();
    loader().StartLoading("Level_1");
    while (!arrived() && world.time().realTime() - start < 10) {
      frame();
      // The callback reads the intro's bar and label, which are gone once the level has replaced
      // the scene, so it is left out for the frame of the arrival.
      if (!arrived()) each(world.time().realTime() - start);
    }
    return world.time().realTime() - start;
  }
};

// The scene is kept apart from the fixture so that a test can also build several in a row, as the
// fill speed test does for its two cases.
struct Intro : ::testing::Test, IntroScene {};

}  // namespace

TEST(IntroLoading, TheBarFillsNoFasterThanItsSpeedAndTheLevelWaitsForIt) {
  struct Case {
    float fillSpeed;
    double full;  // the least time until the label reads 100%
  };
  // At speed 1 the minimum load time of 2 s is the limit, as the bar stays at or under t / 2. At
  // 0.25 the bar's own speed is the limit: 3.96 s * 0.25 gives a fill of 0.99, and from there the
  // display goes straight to 100%.
  for (const Case c : {Case{1, 2.0}, Case{0.25f, 3.96}}) {
    SCOPED_TRACE(c.fillSpeed);
    IntroScene fresh;
    fresh.loader().fillSpeed = c.fillSpeed;
    float previous = 0;
    double fullAt = -1;
    bool saw57 = false;
    const double arrivedAt = fresh.loadLevel([&](double t) {
      const float fill = fresh.bar().fillAmount;
      if (fresh.label() == "100%") {
        if (fullAt < 0) fullAt = t;
        // The last stretch is a jump to 1, larger than one frame's step, so the step limit below
        // does not apply to these frames.
        EXPECT_FLOAT_EQ(fill, 1);
        return;
      }
      // The bar follows the smaller of the load and the minimum time, one step at a time.
      EXPECT_LE(fill - previous, c.fillSpeed / 60.f + 1e-5f) << "at " << t;
      EXPECT_LE(fill, t / 2 + 1e-4) << "at " << t;
      EXPECT_EQ(fresh.label(), std::to_string(std::lround(fill * 100.0)) + "%") << "at " << t;
      // Tells rounding from cutting off: rounded, 57% stands for 0.565 to 0.575, cut off it would
      // stand for 0.57 to 0.58. The fill grows by at most 1/120 a frame, less than the width of
      // that window, so some frame has to land in it.
      if (fresh.label() == "57%") saw57 = fill > 0.565f && fill < 0.575f;
      previous = fill;
    });
    EXPECT_TRUE(saw57);
    EXPECT_GE(fullAt, c.full - 1e-3);
    EXPECT_LE(fullAt, c.full + 2 / 60.0);
    // Half a second after the end the level takes over.
    EXPECT_NEAR(arrivedAt - fullAt, 0.5, 3 / 60.0);
    EXPECT_TRUE(fresh.arrived());
    EXPECT_EQ(fresh.world.sceneName(), "Level_1");
  }
}

TEST_F(Intro, StoppingTheAnimationsLeavesTheBarAtUnitScale) {
  loader().usePulseEffect = true;
  // A scale of 2 separates the two possible endings: the pulse runs between 2 and 2.1, and
  // stopping it must give 1, not the scale the bar had before.
  world.findIncludingInactive("Bar")->transform().setLocalScale(Vec3(2));
  Vec2 shimmerAtEnd{};
  double endAt = -1;
  float largest = 0;
  loadLevel([&](double t) {
    const Vec3 s = world.findIncludingInactive("Bar")->transform().localScale();
    const Vec2 shimmer = on<RectTransform>("Shimmer").anchoredPosition;
    if (label() != "100%") {
      largest = std::max(largest, s.x);
      EXPECT_GE(s.x, 2 - 1e-4f);
      EXPECT_LE(s.x, 2 * 1.05f + 1e-4f);
      return;
    }
    // The first frame at 100% fixes the shimmer's position; the frames after it, about half a
    // second's worth until the level arrives, must show the same one.
    if (endAt < 0) {
      endAt = t;
      shimmerAtEnd = shimmer;
    }
    EXPECT_EQ(s, Vec3(1)) << "at " << t;
    EXPECT_EQ(shimmer, shimmerAtEnd) << "the shimmer stops with the pulse";
  });
  EXPECT_GT(largest, 2 * 1.04f) << "the pulse ran";
  EXPECT_GT(endAt, 0);
}

// Unlike the fades elsewhere, the bar's sweep and pulse show their start in the frame they
// begin and move from the next frame on.
TEST_F(Intro, TheSweepAndThePulseShowTheirStartFirst) {
  loader().usePulseEffect = true;
  world.findIncludingInactive("Bar")->transform().setLocalScale(Vec3(2));
  world.findIncludingInactive("Loader")->setActive(true);
  world.step(1 / 60.f);
  loader().StartLoading("Level_1");
  EXPECT_EQ(on<RectTransform>("Shimmer").anchoredPosition.x, -200);
  EXPECT_EQ(on<Image>("Shimmer").color.a, 0);
  EXPECT_EQ(world.findIncludingInactive("Bar")->transform().localScale(), Vec3(2));
  world.step(1 / 60.f);
  // The sweep covers 800 units in 2 s, from -200 to 600, so one frame moves it by 6.67 to about
  // -193.33.
  EXPECT_NEAR(on<RectTransform>("Shimmer").anchoredPosition.x, -200 + 800 * (1 / 60.f) / 2, 1e-3f);
  // After one frame the pulse is 2/60 of the way to its 5 % peak: 2 * (1 + 0.05 / 30) = 2.0033.
  EXPECT_NEAR(world.findIncludingInactive("Bar")->transform().localScale().x, 2 * (1 + 0.05f * 2 / 60.f), 1e-5f);
}

TEST_F(Intro, TheShimmerSweepsPastBothEndsAndPauses) {
  world.findIncludingInactive("Loader")->setActive(true);
  // Keeps the bar from finishing during the test, because reaching 100% also stops the shimmer.
  loader().minimumLoadTime = 100;
  loader().StartLoading("Level_1");
  float lowest = 1e9f, highest = -1e9f, brightest = 0;
  // The sweep shows its start in the frame it begins and its end 2 s later: 121 frames.
  for (int frame = 0; frame < 121; ++frame) {
    world.step(1 / 60.f);
    const float x = on<RectTransform>("Shimmer").anchoredPosition.x;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
    brightest = std::max(brightest, on<Image>("Shimmer").color.a);
  }
  EXPECT_NEAR(lowest, -200, 15);
  EXPECT_NEAR(highest, 600, 15);
  EXPECT_NEAR(brightest, 0.5f, 0.01f);
  // Then a second of rest at the far end, faded out.
  EXPECT_EQ(on<RectTransform>("Shimmer").anchoredPosition.x, 600);
  EXPECT_NEAR(on<Image>("Shimmer").color.a, 0, 1e-6f);
  // Together with the frames above this stays within the second of rest; a longer wait would run
  // into the next sweep.
  world.advance(0.9);
  EXPECT_EQ(on<RectTransform>("Shimmer").anchoredPosition.x, 600);
}

TEST_F(Intro, TheRunnerWrapsToMinusFiftyPastTheFilledPart) {
  LoadingScreen& l = loader();
  l.movingElement = &on<RectTransform>("Runner");
  // The 100 frames below last 1.67 s, so the fill reaches at most 0.0017, which is less than one
  // of the bar's 400 units.
  l.minimumLoadTime = 1000;  // the bar stays all but empty
  world.findIncludingInactive("Loader")->setActive(true);
  l.StartLoading("Level_1");
  int wraps = 0;
  float previous = on<RectTransform>("Runner").anchoredPosition.x;
  for (int frame = 0; frame < 100; ++frame) {
    world.step(1 / 60.f);
    const float x = on<RectTransform>("Runner").anchoredPosition.x;
    const float filled = 400 * bar().fillAmount;
    // The runner only ever moves right at 100 units a second, so a smaller x means a wrap. The
    // step it would have taken has to lead past the filled part, otherwise it turned back too
    // early.
    if (x < previous) {
      EXPECT_EQ(x, -50);
      EXPECT_GT(previous + 100 / 60.f, filled) << "it wraps only once it passes the filled part";
      ++wraps;
    } else {
      EXPECT_NEAR(x - previous, 100 / 60.f, 1e-3f);
      EXPECT_LE(x, filled);
    }
    previous = x;
  }
  EXPECT_GE(wraps, 2) << "from -50 it takes about half a second to pass an empty bar";
}

TEST_F(Intro, LoadingWithoutAChosenLevelShowsTheStoryButLoadsNothing) {
  ManagerIntro& m = on<ManagerIntro>("Manager");
  EXPECT_FALSE(world.findIncludingInactive("History")->activeSelf()) << "hidden before the first frame";
  EXPECT_FALSE(world.findIncludingInactive("Credits")->activeSelf());
  m.LoadGame();
  EXPECT_TRUE(world.findIncludingInactive("History")->activeSelf());
  EXPECT_TRUE(world.findIncludingInactive("Loader")->activeSelf());
  EXPECT_FALSE(world.findIncludingInactive("Menu")->activeSelf());
  loader().ChargueLevel();
  // Longer than the 2 s of minimum load time plus the half second before the handover, so a load
  // started by mistake would have arrived by now.
  world.advance(4);
  EXPECT_FALSE(arrived());
  EXPECT_FALSE(world.findIncludingInactive("Panel")->activeSelf()) << "no loading was started";
}

TEST_F(Intro, TheNightmareChoiceLoadsTheNightmareLevel) {
  ManagerIntro& m = on<ManagerIntro>("Manager");
  m.Selectlevel();
  EXPECT_TRUE(world.findIncludingInactive("Levels")->activeSelf());
  m.PLaygamePesadilla();
  EXPECT_EQ(m.level, 2);
  EXPECT_FALSE(world.findIncludingInactive("Levels")->activeSelf());
  m.LoadGame();
  // Covers the 2 s minimum and the half second at 100%, with half a second to spare.
  run(3);
  EXPECT_EQ(world.sceneName(), "Level_1_Pesadilla");
  EXPECT_TRUE(arrived());
}

TEST_F(Intro, ContinueStartsOneLoadAndTheStoryStaysUpWhileItLoads) {
  ManagerIntro& m = on<ManagerIntro>("Manager");
  m.PLaygame();
  m.LoadGame();
  EXPECT_TRUE(world.findIncludingInactive("History")->activeSelf()) << "the story is read while the level loads";
  EXPECT_FALSE(on<Button>("Continue").interactable) << "its button would load the level twice";
  EXPECT_TRUE(world.findIncludingInactive("Panel")->activeSelf());
  run(1);
  const float fill = bar().fillAmount;
  // After 1 s of the 2 s minimum the fill is about 0.5. The bar has to be well on its way here, or
  // a restart from 0 would not show in the checks below.
  ASSERT_GT(fill, 0.4f);
  // A second tap on CONTINUE, or the loading screen's own button, changes nothing.
  m.LoadGame();
  loader().ChargueLevel();
  EXPECT_GE(bar().fillAmount, fill);
  double fullAt = -1;
  for (int frame = 0; frame < 180 && !arrived(); ++frame) {
    EXPECT_GE(bar().fillAmount, fill) << "the bar never starts over";
    // Counted from the start of this loop, 1 s into the load: the first load reaches 100% about 1
    // s later, while one started over by the second tap would need about 2 s.
    if (fullAt < 0 && label() == "100%") fullAt = frame / 60.0;
    // The loop variable hides the method of the same name, hence the explicit this.
    this->frame();
  }
  EXPECT_TRUE(arrived());
  EXPECT_NEAR(fullAt, 1, 3 / 60.0) << "the level takes over on the first load's schedule";
}

TEST_F(Intro, ALevelThatFailsToLoadSaysWhatFailedAndBackLeadsToTheTitleMenu) {
  LogCapture log;
  // Removed after the scene is built but before the load starts, so the intro itself is intact and
  // only the load of the level fails.
  fs::remove(content / "scenes" / "Level_1.json");
  ManagerIntro& m = on<ManagerIntro>("Manager");
  m.PLaygame();
  m.LoadGame();
  run(1);
  FailureScreen* failure = FailureScreen::find(world);
  ASSERT_NE(failure, nullptr) << "not a bar at 0 % for ever";
  EXPECT_NE(failure->message().find("\"Level_1\" could not be loaded"), std::string::npos) << failure->message();
  EXPECT_NE(failure->message().find("Level_1.json"), std::string::npos) << "and why: " << failure->message();
  EXPECT_EQ(world.findIncludingInactive("Label")->getComponent<Text>()->text, "0%");

  failure->Back();
  run(0.1);
  EXPECT_EQ(FailureScreen::find(world), nullptr);
  EXPECT_TRUE(world.findIncludingInactive("Menu")->activeSelf());
  EXPECT_FALSE(world.findIncludingInactive("History")->activeSelf());
  EXPECT_FALSE(world.findIncludingInactive("Loader")->activeSelf());
  // Going back also forgets the chosen level, so the player has to choose again before LoadGame()
  // will load anything.
  EXPECT_EQ(m.level, 0);

  // The level is there again: the way to it works as before.
  std::ofstream(content / "scenes" / "Level_1.json") << R"({"objects": [{"name": "Arrived"}]})";
  m.Selectlevel();
  m.PLaygame();
  // LoadGame() had disabled the button for the first attempt. Left disabled, it would leave the
  // player stuck in the story after a failed load.
  EXPECT_TRUE(on<Button>("Continue").interactable);
  m.LoadGame();
  run(3);
  EXPECT_TRUE(arrived());
}
