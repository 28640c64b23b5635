#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/components/button.h"
#include "engine/ui/components/canvas.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "ui/ControlsPanel.h"

using namespace eng;
using When = ScriptedInput::When;

namespace {

// The game's store on a file of the test's own; a "restart" opens it again from the disk.
struct StoreFile {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("asylum_controls_" + std::to_string(::getpid()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::path file = dir / "settings.json";
  StoreFile() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Settings::openGlobal(file);
  }
  ~StoreFile() {
    Settings::openGlobal(Settings::defaultPath());
    std::filesystem::remove_all(dir);
  }
};

// A menu with the panel under its canvas, played through the input queue.
struct Menu {
  LogCapture quiet;
  World world;
  Input& input = world.service<Input>();
  ControlsPanel* panel = nullptr;

  Menu() {
    input.setScreenSize({1280, 720});
    world.service<UiService>();
    SceneObject& canvas = world.createObject("Menu");
    canvas.addComponent<Canvas>();
    panel = &world.createObject("Controls", &canvas.transform()).addComponent<ControlsPanel>();
    world.step(1 / 60.0);
    panel->Open();
    world.step(1 / 60.0);
  }
  When next() const { return When::frame(static_cast<int>(world.frame()) + 1); }
  void clickRow(Action a) {
    const auto corners = elementOf(panel->rowButton(a)->object())->screenCorners();
    input.script().click(next(), (corners[0] + corners[2]) / 2.f);
    world.advance(0.1);
  }
  void press(Key k) {
    input.script().pressKey(next(), k);
    world.advance(0.1);
  }
};

}  // namespace

TEST(ControlsPanel, AChosenKeyDoesTheActionAtOnceAndAfterARestart) {
  StoreFile store;
  {
    Menu menu;
    menu.clickRow(Action::Act);
    ASSERT_EQ(menu.panel->choosing(), Action::Act);
    menu.press(Key::F);
    EXPECT_FALSE(menu.panel->choosing());
    EXPECT_EQ(menu.input.bindings().key(Action::Act), Key::F);

    // Escape lets a row be, and the menu under the panel does not see it go back.
    menu.clickRow(Action::Inventory);
    menu.input.script().pressKey(menu.next(), Key::Escape);
    menu.world.step(1 / 60.0);
    EXPECT_FALSE(menu.input.backWentDown());
    menu.world.advance(0.1);
    EXPECT_FALSE(menu.panel->choosing());
    EXPECT_EQ(menu.input.bindings().key(Action::Inventory), Key::Tab);

    // A pad button binds the pad's side of the row.
    menu.clickRow(Action::Inventory);
    menu.input.script().pressPad(menu.next(), PadButton::Start);
    menu.world.advance(0.1);
    EXPECT_EQ(menu.input.bindings().button(Action::Inventory), PadButton::Start);
  }
  Settings::openGlobal(store.file);  // the game starts again on the same file
  Menu again;
  EXPECT_EQ(again.input.bindings().key(Action::Act), Key::F);
  EXPECT_EQ(again.input.bindings().button(Action::Inventory), PadButton::Start);
  again.input.script().pressKey(again.next(), Key::F);
  again.world.step(1 / 60.0);
  EXPECT_TRUE(again.input.actionWentDown(Action::Act));
  again.input.script().pressKey(again.next(), Key::E);
  again.world.step(1 / 60.0);
  EXPECT_FALSE(again.input.actionWentDown(Action::Act)) << "the old key";

  again.panel->ResetBindings();
  EXPECT_EQ(again.input.bindings().key(Action::Act), Key::E);
  EXPECT_EQ(Settings(store.file).getString("KeyAct"), "E");
}
