// A game controller on the interface: the focus moves to what a pointer could reach in the
// direction pressed, A presses, left and right move a slider, B takes the back button on top.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/button.h"
#include "engine/ui/components/slider.h"
#include "engine/ui/ui_service.h"

using namespace eng;
using When = ScriptedInput::When;

namespace {

// A column of controls on a 1920 x 1080 canvas, a button hidden under a panel to the right of
// them, and a back button below.
const char* kMenu = R"({"objects": [
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Top", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [300, 80]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Middle", "components": [{"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [300, 80]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Level", "components": [{"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [300, 40]},
      {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 5}]},
    {"name": "Hidden", "components": [{"type": "RectTransform", "anchoredPosition": [500, 100], "sizeDelta": [300, 80]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Cover", "components": [{"type": "RectTransform", "anchoredPosition": [500, 100], "sizeDelta": [400, 200]},
      {"type": "Image"}]},
    {"name": "Close", "components": [{"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [300, 80]},
      {"type": "Image"}, {"type": "Button", "back": true}]}]}
]})";

// Builds the menu, counts presses by button name and sends pad presses one at a time. The tests
// follow the focus through focused() and the effect of a press through the counts.
struct PadMenu : ::testing::Test {
  World world;
  Input& input = world.service<Input>();
  UiService& ui = world.service<UiService>();
  std::map<std::string, int> presses;
  PadMenu() {
    // Set before the scene is built and the first frame runs, so the canvas is laid out at 1920 x
    // 1080 from the start and its units match screen pixels.
    input.setScreenSize({1920, 1080});
    std::string error;
    auto doc = parseSceneText(kMenu, "menu.json", error);
    EXPECT_TRUE(doc) << error;
    EXPECT_TRUE(buildScene(world, doc).ok());
    // The listener copies the pointer `name`, not the text. That holds because the names are
    // string literals, which outlive the loop and the fixture.
    for (const char* name : {"Top", "Middle", "Hidden", "Close"})
      world.find(name)->getComponent<Button>()->onClick.push_back([this, name] { ++presses[name]; });
    world.step(1 / 60.f);
  }
  // The press is scripted for the coming frame, which the first step runs. The second step puts a
  // frame between this press and the next, and before the caller looks.
  void pad(PadButton b) {
    input.script().pressPad(When::frame(static_cast<int>(world.frame()) + 1), b);
    world.step(1 / 60.f);
    world.step(1 / 60.f);
  }
  // Compares the focused control with those of the five named objects; Level has no Button, so its
  // Slider is used. An empty string means no focus, or a focus on something outside this list.
  std::string focused() {
    for (const char* name : {"Top", "Middle", "Level", "Hidden", "Close"}) {
      SceneObject* o = world.find(name);
      UiControl* c = o->getComponent<Button>() ? static_cast<UiControl*>(o->getComponent<Button>())
                                               : static_cast<UiControl*>(o->getComponent<Slider>());
      if (c == ui.padFocus().focused()) return name;
    }
    return "";
  }
};

TEST_F(PadMenu, TheDPadWalksWhatCanBeReachedAPressesAndTheSliderMovesSideways) {
  EXPECT_EQ(focused(), "") << "no frame until the pad is used";
  pad(PadButton::DPadDown);
  // The first press makes the focus appear without moving it on: Down lands on Top, not on Middle.
  EXPECT_EQ(focused(), "Top") << "the first move shows the focus top left";
  EXPECT_GT(ui.drawList().quads.size(), 4u);
  // Cover is drawn after Hidden at the same centre, 400 x 200 over 300 x 80, so a pointer could
  // not touch Hidden at any point.
  pad(PadButton::DPadRight);
  EXPECT_EQ(focused(), "Top") << "the button under the panel is out of reach";
  pad(PadButton::DPadDown);
  EXPECT_EQ(focused(), "Middle");
  pad(PadButton::A);
  EXPECT_EQ(presses["Middle"], 1);
  pad(PadButton::DPadDown);
  ASSERT_EQ(focused(), "Level");
  // From 5 the whole-number steps go to 6, 7 and back to 6. Sideways presses change the value and
  // leave the focus on Level.
  pad(PadButton::DPadRight);
  pad(PadButton::DPadRight);
  pad(PadButton::DPadLeft);
  EXPECT_EQ(world.find("Level")->getComponent<Slider>()->value(), 6);
  pad(PadButton::DPadDown);
  EXPECT_EQ(focused(), "Close");
  pad(PadButton::DPadDown);
  EXPECT_EQ(focused(), "Close") << "nothing further down";
  // operator[] adds a missing name with a count of 0, so a button that was not pressed reads 0
  // here.
  EXPECT_EQ(presses["Hidden"], 0);
}

TEST_F(PadMenu, BPressesTheBackButtonWhereverTheFocusIsAndATouchPutsTheFocusAway) {
  pad(PadButton::B);
  EXPECT_EQ(presses["Close"], 1) << "without a focus too";
  pad(PadButton::DPadDown);
  // The point is far from the column, which spans x 810 to 1110, so the touch itself takes the
  // focus away, without landing on a control.
  input.script().touchDown(When::frame(static_cast<int>(world.frame()) + 1), {100, 100});
  world.step(1 / 60.f);
  world.step(1 / 60.f);
  EXPECT_EQ(focused(), "");
}

TEST_F(PadMenu, WhileThePlayerWalksThePadLeavesTheInterfaceAlone) {
  // B needs no focus to press Close, so the count of Close shows that the switch stops the back
  // button as well as the moves.
  ui.padFocus().enabled = false;
  pad(PadButton::DPadDown);
  pad(PadButton::A);
  pad(PadButton::B);
  EXPECT_EQ(focused(), "");
  EXPECT_EQ(presses["Close"], 0);
}

}  // namespace
