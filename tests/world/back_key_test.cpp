/*
 * Presses the back key in scenes built from JSON text and checks which layer of the interface it
 * closes. KeyScene builds the world, lets start-up time pass and queues keys as scripted input.
 * The tests stack layers, such as a close-up over the map over the pause menu, press repeatedly,
 * and read active flags and the time scale in between. A press is expected to undo the topmost
 * layer and leave what lies under it for the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_service.h"
#include "game/HouseAdCard.h"
#include "game/ManagerIntro.h"
#include "ui/settings/KeyBindingsPanel.h"
#include "ui/settings/SettingsMenu.h"
#include "world/Inventory.h"

using namespace eng;

namespace {

// The key goes in as a player presses it: into the input queue, then whole frames.
struct KeyScene {
  // Declared first because the initialiser of the capture backend already uses the world, and
  // members are built in the order of their declaration.
  World world;
  CaptureBackend& capture = world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  LogCapture log;

  explicit KeyScene(const char* text) {
    world.service<UiService>();
    std::string error;
    auto doc = parseSceneText(text, "keys.json", error);
    EXPECT_TRUE(doc) << error;
    auto report = buildScene(world, doc);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    world.step(1 / 60.0);
    world.advance(1);  // past the menu's debounce, which counts from the start
  }
  void press(Key key) {
    // The key is set for the next frame, the first one the advance below runs: at frame 60 it is
    // set for 61. That advance lasts a full second, so the menu's animation and debounce are over
    // before the next press and two presses in a row both count.
    world.service<Input>().script().pressKey(ScriptedInput::When::frame(static_cast<int>(world.frame()) + 1), key);
    world.advance(1);
  }
  // Reads the object's own flag, not its parents', so a panel under a hidden HUD can still count
  // as shown. The name must exist in the scene, because the search result is used without a check.
  bool shown(const char* name) { return world.findIncludingInactive(name)->activeSelf(); }
};

// A level's pause panel, its map view and an item's close-up.
const char* kLevel = R"({"objects": [
  {"name": "AudioSFX", "components": [{"type": "AudioPlayer"}]},
  {"name": "Inventory", "components": [{"type": "Inventory", "inventory": "HUD/Panel", "menuAnimator": "HUD/Panel",
    "firstCanvas": "HUD", "canvasMap": "MapCanvas", "camaraPlayer": "PlayerCamera", "camaraMap": "MapCamera"}]},
  {"name": "Crosshair", "components": [{"type": "CrosshairWithHandIcon", "itemsgirando": ["HUD/KeyCloseUp"],
    "botonExitItemsGirando": "HUD/ExitCloseUp"}]},
  {"name": "Keys", "components": [{"type": "BackKey", "inventory": "Inventory", "crosshair": "Crosshair"}]},
  {"name": "PlayerCamera"}, {"name": "MapCamera"},
  {"name": "MapCanvas", "components": [{"type": "Canvas"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "KeyCloseUp", "active": false}, {"name": "ExitCloseUp", "active": false},
    {"name": "Panel", "active": false, "components": [{"type": "RectTransform"}, {"type": "MenuAnimator"}]}]}
]})";

struct LevelKeys : ::testing::Test, KeyScene {
  LevelKeys() : KeyScene(kLevel) {}
  Inventory& inventory() { return *world.find("Inventory")->getComponent<Inventory>(); }
  float scale() { return world.time().timeScale(); }
};

}  // namespace

TEST(BackKeyInALevel, EscapeAndTheBackButtonOpenAndCloseThePauseMenu) {
  for (const Key key : {Key::Escape, Key::Back}) {
    SCOPED_TRACE(key == Key::Escape ? "Escape" : "Back");
    KeyScene level(kLevel);
    level.press(key);
    EXPECT_TRUE(level.shown("Panel"));
    EXPECT_EQ(level.world.time().timeScale(), 0);
    level.press(key);
    EXPECT_FALSE(level.shown("Panel"));
    EXPECT_EQ(level.world.time().timeScale(), 1);
  }
}

TEST(BackKeyInALevel, ItLeavesACloseUpFirstThenTheMapThenTheMenu) {
  // The key names the crosshair, or (as the shipped level does) only the inventory.
  std::string unnamed = kLevel;
  const std::string named = R"(, "crosshair": "Crosshair")";
  // The text to remove begins with its comma, so the JSON stays valid after the cut. It has to
  // match the scene to the letter: if it were not found, erase would throw std::out_of_range.
  unnamed.erase(unnamed.find(named), named.size());
  for (const bool crosshairNamed : {true, false}) {
    SCOPED_TRACE(crosshairNamed ? "crosshair named" : "no crosshair named");
    KeyScene level(crosshairNamed ? kLevel : unnamed.c_str());
    Inventory& inventory = *level.world.find("Inventory")->getComponent<Inventory>();
    // A key shown close up over the open menu, with the map view up behind it.
    inventory.Showmenu();
    level.world.advance(1);
    // Switching to the map hides the HUD, the parent of both the panel and the close-up. Their own
    // flags stay as set, so shown() can still tell the layers apart.
    inventory.SwitchCanvas();
    level.world.findIncludingInactive("KeyCloseUp")->setActive(true);
    level.world.findIncludingInactive("ExitCloseUp")->setActive(true);

    level.press(Key::Escape);
    EXPECT_FALSE(level.shown("KeyCloseUp"));
    EXPECT_FALSE(level.shown("ExitCloseUp"));
    EXPECT_TRUE(level.shown("MapCanvas")) << "one step at a time";
    level.press(Key::Escape);
    EXPECT_FALSE(level.shown("MapCanvas"));
    EXPECT_TRUE(level.shown("HUD"));
    EXPECT_TRUE(level.shown("Panel"));
    level.press(Key::Escape);
    EXPECT_FALSE(level.shown("Panel"));
    EXPECT_EQ(level.world.time().timeScale(), 1);
  }
}

TEST_F(LevelKeys, NoMenuOpensThatCouldNotBeSeen) {
  // Dead; then alive but with the HUD hidden, as through the level's opening; then no panel at all.
  inventory().dead = true;
  press(Key::Escape);
  EXPECT_FALSE(shown("Panel"));
  inventory().dead = false;
  world.findIncludingInactive("HUD")->setActive(false);
  // A panel opened here would have its own flag set under the hidden HUD, and time could stop with
  // nothing on screen; hence both are checked.
  press(Key::Escape);
  EXPECT_FALSE(shown("Panel"));
  EXPECT_EQ(scale(), 1) << "the game never stops behind a menu nobody sees";
  world.findIncludingInactive("HUD")->setActive(true);
  inventory().inventory = {};
  press(Key::Escape);
  EXPECT_EQ(scale(), 1);
}

TEST_F(LevelKeys, AHouseAdIsLeftFirstAndNothingUnderItOpens) {
  SceneObject& o = world.createObject("HouseAd");
  SceneObject& card = world.createObject("Card");
  card.transform().setParent(&o.transform());
  auto& ad = o.addComponent<HouseAdCard>();
  ad.panel = &card;
  ad.cards = {{"ASYLUM", "the credits"}};
  bool closed = false;
  // An ASSERT, because without an ad on screen the first press would open the pause menu and the
  // checks below would mislead.
  ASSERT_TRUE(ad.present(0, [&] { closed = true; }));

  press(Key::Escape);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(card.activeSelf());
  EXPECT_FALSE(shown("Panel")) << "the key that closed the ad opened nothing under it";
  press(Key::Escape);
  EXPECT_TRUE(shown("Panel"));
}

// The settings panel with its keys, opened over the pause menu or the title menu.
const std::string kSettings = R"(
  {"name": "Settings", "components": [{"type": "SettingsMenu", "settingsPanel": "SettingsPanel"},
    {"type": "KeyBindingsPanel", "keysPanel": "SettingsPanel/KeysPanel"}]},
  {"name": "SettingsPanel", "components": [{"type": "RectTransform"}], "children": [{"name": "KeysPanel"}]})";

// Inserts the settings objects before the last closing bracket, the one that ends the objects
// array: [A]} becomes [A,Settings,SettingsPanel]}. The array must already hold an object, or the
// leading comma would break the JSON.
std::string withSettings(std::string scene) { return scene.insert(scene.rfind(']'), "," + kSettings); }

void openSettingsAndKeys(KeyScene& s) {
  s.world.find("Settings")->getComponent<SettingsMenu>()->ToggleSettingsPanel();
  s.world.advance(1);
  s.world.find("Settings")->getComponent<KeyBindingsPanel>()->ShowKeys();
}

TEST(BackKey, ItLeavesTheKeysThenTheSettingsBeforeTheMenuUnderThem) {
  {
    SCOPED_TRACE("over the pause menu");
    const std::string scene = withSettings(kLevel);
    KeyScene level(scene.c_str());
    level.press(Key::Escape);
    ASSERT_TRUE(level.shown("Panel"));
    openSettingsAndKeys(level);
    // With a rebind waiting for a key there are four things to leave: the listening, the keys, the
    // settings and the menu. The four presses below take them in that order, one of them with Back
    // to show that both keys follow the same path.
    level.world.find("Settings")->getComponent<KeyBindingsPanel>()->RebindAct();
    level.press(Key::Escape);
    EXPECT_TRUE(level.shown("KeysPanel")) << "the first press only stops the listening";
    level.press(Key::Escape);
    EXPECT_FALSE(level.shown("KeysPanel"));
    EXPECT_TRUE(level.shown("SettingsPanel"));
    level.press(Key::Back);
    EXPECT_FALSE(level.shown("SettingsPanel"));
    EXPECT_TRUE(level.shown("Panel")) << "the pause menu stays under the settings";
    EXPECT_EQ(level.world.time().timeScale(), 0) << "and the game with it";
    level.press(Key::Escape);
    EXPECT_FALSE(level.shown("Panel"));
  }
  {
    SCOPED_TRACE("over the title menu");
    const std::string scene = withSettings(R"({"objects": [
      {"name": "Manager", "components": [{"type": "ManagerIntro", "uiMenu": "Menu"}, {"type": "BackKey", "managerIntro": "Manager"}]},
      {"name": "Menu"}]})");
    KeyScene intro(scene.c_str());
    openSettingsAndKeys(intro);
    intro.press(Key::Escape);
    EXPECT_FALSE(intro.shown("KeysPanel"));
    intro.press(Key::Escape);
    EXPECT_FALSE(intro.shown("SettingsPanel"));
    EXPECT_TRUE(intro.shown("Menu"));
  }
}

TEST(BackKeyInTheIntro, EachPressStepsBackTowardsTheTitle) {
  KeyScene intro(R"({"objects": [
    {"name": "Manager", "components": [{"type": "ManagerIntro", "uiMenu": "Menu", "uiCredits": "Credits",
      "UIHistory": "History", "SelectLevelMenu": "Levels"}, {"type": "BackKey", "managerIntro": "Manager"}]},
    {"name": "Menu"}, {"name": "Credits"}, {"name": "History"}, {"name": "Levels", "active": false}]})");
  ManagerIntro& m = *intro.world.find("Manager")->getComponent<ManagerIntro>();
  m.SHowcredits();
  intro.press(Key::Escape);
  EXPECT_TRUE(intro.shown("Menu"));
  EXPECT_FALSE(intro.shown("Credits"));

  m.Selectlevel();
  // Going through the level choice before the story gives the next press a middle screen to return
  // to; a jump straight to the title would fail the check on Levels.
  m.PLaygame();
  intro.press(Key::Back);
  EXPECT_TRUE(intro.shown("Levels")) << "from the story back to the level choice";
  EXPECT_FALSE(intro.shown("History"));
  intro.press(Key::Escape);
  EXPECT_TRUE(intro.shown("Menu"));
  EXPECT_FALSE(intro.shown("Levels"));
  // The title is already showing, so this press has no step left to take and must not hide the
  // menu.
  intro.press(Key::Escape);
  EXPECT_TRUE(intro.shown("Menu")) << "the title menu stays";
}
