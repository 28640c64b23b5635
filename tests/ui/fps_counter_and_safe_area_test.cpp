/*
 * Runs two HUD components in worlds built by hand. The counter is fed frames of a known length,
 * and its label is read before and after the half second is full. The safe area handler is given
 * rectangles through UiService, and the anchors it sets are compared with the same edges divided
 * by the screen's size.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/text.h"
#include "engine/ui/ui_service.h"
#include "ui/hud/FPSCounter.h"
#include "ui/hud/SafeAreaHandler.h"

using namespace eng;

TEST(FPSCounter, ShowsTheRateEveryHalfSecondColouredByHowPlayableItIs) {
  struct Case {
    int fps;
    const char* shown;
    Color color;
  };
  // One rate for each colour: green at 60, yellow at 40, red at 20.
  for (const Case& c : {Case{60, "60.0 FPS", {0.3f, 1, 0.3f, 1}}, Case{40, "40.0 FPS", {1, 0.9f, 0.3f, 1}},
                        Case{20, "20.0 FPS", {1, 0.3f, 0.3f, 1}}}) {
    World world;
    SceneObject& o = world.createObject("FPS");
    // The batch holds until the label is assigned, so the counter does not start without one,
    // which would switch it off as in the next test.
    world.beginBatch();
    Text& label = o.addComponent<Text>();
    FPSCounter& counter = o.addComponent<FPSCounter>();
    counter.fpsText = &label;
    world.endBatch();
    // Whole frames at each rate: at 20 fps this is 9 frames or 0.45 s, and the 2 frames of the
    // next advance bring it to 0.55 s.
    world.advance(0.45, c.fps);
    EXPECT_EQ(label.text, "") << "not yet half a second";
    world.advance(0.1, c.fps);
    EXPECT_EQ(label.text, c.shown);
    EXPECT_EQ(label.color, c.color);
    EXPECT_NEAR(counter.GetCurrentFPS(), c.fps, 0.01f);
    // Stopped game time holds the display where it was.
    world.time().setTimeScale(0);
    // Two seconds would be enough for four new readings if the counter went by real time.
    world.advance(2, c.fps);
    EXPECT_EQ(label.text, c.shown);
  }
}

TEST(FPSCounter, WithoutALabelItSaysSoAndStops) {
  LogCapture log;
  World world;
  FPSCounter& counter = world.createObject("FPS").addComponent<FPSCounter>();
  world.step(1 / 60.f);
  EXPECT_FALSE(counter.enabled());
  EXPECT_TRUE(log.contains(LogLevel::Error, "fpsText"));
}

TEST(SafeAreaHandler, AnchorsItsElementToTheSafeArea) {
  World world;
  UiService& ui = world.service<UiService>();
  // The rectangle is a corner and a size, so the right edge lies at 100 + 1700 = 1800, the number
  // expected in anchorMax below.
  ui.setSafeArea(UiRect{{100, 0}, {1700, 1040}});
  RectTransform& rect = world.createObject("Safe").addComponent<RectTransform>();
  world.beginBatch();
  rect.object().addComponent<SafeAreaHandler>();
  world.endBatch();
  const Vec2 screen = ui.screen().size;
  EXPECT_EQ(rect.anchorMin, Vec2(100 / screen.x, 0));
  EXPECT_EQ(rect.anchorMax, Vec2(1800 / screen.x, 1040 / screen.y));
}

// A phone turned to portrait moves the safe area: a handler that follows changes fits its element
// again in the next frame; one that does not keeps the fit it was made with.
TEST(SafeAreaHandler, FollowsTheSafeAreaWhenThePhoneTurnsOnlyWhenAskedTo) {
  for (const bool follow : {false, true}) {
    World world;
    UiService& ui = world.service<UiService>();
    ui.setSafeArea(UiRect{{100, 0}, {1700, 1040}});
    RectTransform& rect = world.createObject("Safe").addComponent<RectTransform>();
    world.beginBatch();
    rect.object().addComponent<SafeAreaHandler>().followChanges = follow;
    world.endBatch();
    // Taken before any step: the fit is already made when the batch ends.
    const Vec2 before = rect.anchorMin;
    ui.setSafeArea(UiRect{{0, 80}, {1920, 920}});  // the notch now at the top
    world.step(1 / 60.f);
    const Vec2 screen = ui.screen().size;
    if (follow) EXPECT_EQ(rect.anchorMin, Vec2(0, 80 / screen.y));
    else EXPECT_EQ(rect.anchorMin, before);
  }
}
