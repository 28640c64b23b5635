// Panels shown one after another until the menu stays up.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/canvas_group.h"
#include "tests/ui/settings_file.h"
#include "ui/menus/SimpleUIManager.h"
#include "ui/settings/BrightnessCalibration.h"

using namespace eng;

namespace {

// The entries have the indices 0 to 4, and the one without a panel counts as 1. Logo starts hidden
// and Backdrop shown, the opposite of what Studio asks for, so both the change and its undoing can
// be seen. Note is active itself but sits under the hidden Folder.
const char* kScreens = R"({"objects": [
  {"name": "Studio"}, {"name": "Warning"}, {"name": "Menu"}, {"name": "After"},
  {"name": "Logo", "active": false},
  {"name": "Folder", "active": false, "children": [{"name": "Note"}]},
  {"name": "Backdrop"},
  {"name": "Screens", "components": [{"type": "SimpleUIManager", "uiPanels": [
    {"panel": "Studio", "displayTime": 1, "imagesToActivate": ["Logo", "Folder/Note"], "imagesToDeactivate": ["Backdrop"],
     "showAd": true, "adDelay": 0.5},
    {"displayTime": 9},
    {"panel": "Warning", "displayTime": 1, "useFade": false},
    {"panel": "Menu", "isMenuPanel": true},
    {"panel": "After"}]}]}
]})";

struct Screens {
  World world;
  LogCapture log;
  Screens() {
    std::string error;
    auto doc = parseSceneText(kScreens, "screens.json", error);
    EXPECT_TRUE(doc) << error;
    EXPECT_TRUE(buildScene(world, doc).ok());
    world.step(1 / 60.f);
  }
  // Asks for activeInHierarchy, so an object under a hidden parent counts as hidden; for Note the
  // tests read activeSelf instead. The search includes inactive objects because panels are looked
  // up while they are hidden.
  bool shown(const char* name) { return world.findIncludingInactive(name)->activeInHierarchy(); }
  float alpha(const char* name) { return world.findIncludingInactive(name)->getComponent<CanvasGroup>()->alpha; }
  SimpleUIManager& screens() { return *world.find("Screens")->getComponent<SimpleUIManager>(); }
};

}  // namespace

TEST(SimpleUIManager, PlaysThePanelsInTurnAndStopsAtTheMenu) {
  Screens s;
  EXPECT_TRUE(s.shown("Studio"));
  EXPECT_FALSE(s.shown("Warning"));
  // The fade-in takes 0.5 s, so alpha is near 0.5 half way through; the tolerance covers the frame
  // the constructor has run.
  s.world.advance(0.25);
  EXPECT_NEAR(s.alpha("Studio"), 0.5f, 0.1f);
  EXPECT_TRUE(s.shown("Logo"));
  EXPECT_TRUE(s.world.findIncludingInactive("Note")->activeSelf());
  EXPECT_FALSE(s.shown("Backdrop"));

  // The rest of the fade-in, the displayTime of 1 s and a fade-out of 0.5 s with 0.05 s to spare.
  // This ends early in Warning's own second, so the next 1.1 s are enough to reach the menu.
  s.world.advance(0.25 + 1 + 0.55);  // in, held, out
  EXPECT_FALSE(s.shown("Studio"));
  EXPECT_FALSE(s.shown("Logo")) << "put back as it was";
  EXPECT_TRUE(s.shown("Backdrop"));
  EXPECT_FALSE(s.world.findIncludingInactive("Note")->activeSelf()) << "it sat under a hidden parent: recorded hidden";
  EXPECT_TRUE(s.shown("Warning")) << "the entry without a panel is skipped";
  EXPECT_EQ(s.alpha("Warning"), 1) << "no fade";

  s.world.advance(1.1);
  EXPECT_TRUE(s.shown("Menu"));
  s.world.advance(10);
  EXPECT_TRUE(s.shown("Menu"));
  EXPECT_FALSE(s.shown("After")) << "panels after the menu are never shown";
  EXPECT_FALSE(s.screens().running());
}

TEST(SimpleUIManager, StoppedGameTimeHoldsTheSequenceAndTheAdWaitsToo) {
  Screens s;
  const float before = s.alpha("Studio");
  s.world.time().setTimeScale(0);
  // The ad delay of 0.5 s would have run out long ago in 5 s of real time, so the silent log shows
  // that it counts game time.
  s.world.advance(5);
  EXPECT_TRUE(s.shown("Studio"));
  EXPECT_EQ(s.alpha("Studio"), before);
  EXPECT_FALSE(s.log.contains("AdsManager.Instance no encontrado"));
  s.world.time().setTimeScale(1);
  // 1.1 s goes past the ad delay but ends before Studio's 0.5 s fade-in and 1 s of display do, so
  // Studio has to be up still.
  s.world.advance(1.1);
  EXPECT_TRUE(s.log.contains(LogLevel::Warning, "⚠️ AdsManager.Instance no encontrado"));
  EXPECT_TRUE(s.log.contains(LogLevel::Warning, "⚠️ AdsManager no está disponible para mostrar anuncio"));
  EXPECT_TRUE(s.shown("Studio")) << "a missing ad manager does not stop the sequence";
}

TEST(SimpleUIManager, SpaceSkipsToTheNextPanelButNotPastTheLast) {
  Screens s;
  // 0.6 s is past the fade-in, so the skip meets a panel on display; the 0.6 s after it cover the
  // fade-out.
  s.world.advance(0.6);
  s.screens().NextPanel();
  s.world.advance(0.6);
  EXPECT_FALSE(s.shown("Studio"));
  EXPECT_EQ(s.screens().current(), 1);
  // Three calls go from 1 through 2 and 3 to 4 with no frame in between. The menu at 3 ends the
  // timed sequence but does not hold back a skip by hand.
  s.screens().NextPanel();
  s.screens().NextPanel();
  s.screens().NextPanel();
  EXPECT_EQ(s.screens().current(), 4);
  s.screens().NextPanel();
  EXPECT_EQ(s.screens().current(), 4) << "nothing after the last";
}

TEST(SimpleUIManager, OnAFirstStartTheScreensFollowTheBrightnessScreen) {
  // Declared before the world, so it is in place when the calibration starts and is destroyed
  // after the world.
  test::SettingsFile file;  // no brightness kept yet
  World world;
  std::string error;
  auto doc = parseSceneText(R"({"objects": [
    {"name": "Studio"}, {"name": "Menu"}, {"name": "Brightness", "active": false},
    {"name": "Calibration", "components": [{"type": "BrightnessCalibration", "screen": "Brightness",
      "openingScreens": "Screens"}]},
    {"name": "Screens", "components": [{"type": "SimpleUIManager", "uiPanels": [
      {"panel": "Studio", "displayTime": 1}, {"panel": "Menu", "isMenuPanel": true}]}]}]})",
                            "first_start.json", error);
  ASSERT_TRUE(doc) << error;
  ASSERT_TRUE(buildScene(world, doc).ok());
  auto shown = [&](const char* name) { return world.findIncludingInactive(name)->activeInHierarchy(); };
  // 5 s would take a sequence that was not held through Studio and on to the menu, so finding both
  // hidden shows that it has not begun.
  world.advance(5);
  EXPECT_TRUE(shown("Brightness"));
  EXPECT_FALSE(shown("Studio")) << "the studio card waits for the brightness screen";
  EXPECT_FALSE(shown("Menu"));

  world.find("Calibration")->getComponent<BrightnessCalibration>()->Confirm();
  // 0.3 s ends inside Studio's fade-in. Fade-in, display and fade-out take 2 s together, so the
  // 2.5 s further on reach the menu.
  world.advance(0.3);
  EXPECT_TRUE(shown("Studio"));
  EXPECT_FALSE(shown("Menu"));
  world.advance(2.5);
  EXPECT_FALSE(shown("Studio"));
  EXPECT_TRUE(shown("Menu"));
}
