/*
 * Plays pad presses through scripted input into a small scene and counts the clicks of two
 * buttons. ControllerButtons gets their names in order, and the test hides the first to see the
 * press move on to the second.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/button.h"
#include "ui/menus/ControllerButtons.h"

using namespace eng;
using When = ScriptedInput::When;

TEST(ControllerButtons, YPressesTheFirstListedButtonOnScreen) {
  World world;
  std::string error;
  auto doc = parseSceneText(R"({"objects": [
    {"name": "Items", "components": [{"type": "Button"}]},
    {"name": "Resume", "components": [{"type": "Button"}]},
    {"name": "Pad", "components": [{"type": "ControllerButtons", "inventoryButtons": ["Items", "Resume"]}]}]})",
                            "pad.json", error);
  ASSERT_TRUE(doc) << error;
  ASSERT_TRUE(buildScene(world, doc).ok());
  int items = 0, resume = 0;
  world.find("Items")->getComponent<Button>()->onClick.push_back([&] { ++items; });
  world.find("Resume")->getComponent<Button>()->onClick.push_back([&] { ++resume; });
  Input& input = world.service<Input>();
  // The press is set for the frame after the current one, and the advance that follows runs the
  // world past it.
  input.script().pressPad(When::frame(static_cast<int>(world.frame()) + 1), PadButton::Y);
  world.advance(0.1);
  // Both buttons are on screen here, so the order of the list decides and only one is clicked.
  EXPECT_EQ(items, 1);
  EXPECT_EQ(resume, 0);
  world.find("Items")->setActive(false);  // the inventory is open
  input.script().pressPad(When::frame(static_cast<int>(world.frame()) + 1), PadButton::Y);
  world.advance(0.1);
  EXPECT_EQ(resume, 1);
  // Resume is still on screen, so only the choice of pad button can keep its count at 1.
  input.script().pressPad(When::frame(static_cast<int>(world.frame()) + 1), PadButton::B);
  world.advance(0.1);
  EXPECT_EQ(resume, 1) << "B is not Y";
}
