// The desktop keys, rebound through scripted key presses and kept in the real store.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/text.h"
#include "tests/ui/settings_file.h"
#include "ui/settings/KeyBindingsPanel.h"

using namespace eng;
using When = ScriptedInput::When;

namespace {

const char* kKeys = R"({"objects": [
  {"name": "Keys", "components": [{"type": "KeyBindingsPanel", "keysPanel": "Panel",
    "keyTexts": ["Panel/Forward", "Panel/Back", "Panel/Left", "Panel/Right", "Panel/Act"]}]},
  {"name": "Panel", "children": [
    {"name": "Forward", "components": [{"type": "Text"}]}, {"name": "Back", "components": [{"type": "Text"}]},
    {"name": "Left", "components": [{"type": "Text"}]}, {"name": "Right", "components": [{"type": "Text"}]},
    {"name": "Act", "components": [{"type": "Text"}]}]}
]})";

// A world holding the keys panel and its five labels. The stored keys are read while this is being
// built, so a test must create its SettingsFile first.
struct Desk {
  World world;
  Input& input = world.service<Input>();
  Desk() {
    std::string error;
    auto doc = parseSceneText(kKeys, "keys.json", error);
    EXPECT_TRUE(doc) << error;
    EXPECT_TRUE(buildScene(world, doc).ok());
    world.step(1 / 60.f);
  }
  KeyBindingsPanel& keys() { return *world.find("Keys")->getComponent<KeyBindingsPanel>(); }
  // The labels sit below a panel that may be hidden, so the search includes inactive objects.
  std::string shown(const char* action) { return world.findIncludingInactive(action)->getComponent<Text>()->text; }
  // Holds the key for two frames, then runs on long enough for the release to be handled too.
  void press(Key key) {
    input.script().keyDown(When::frame(static_cast<int>(world.frame()) + 1), key);
    input.script().keyUp(When::frame(static_cast<int>(world.frame()) + 3), key);
    world.advance(0.1);
  }
  // Reads the walking axis with the key down for one frame, then releases it and steps once more,
  // so that the next call does not start with this key still held.
  float heldAxis(Key key) {
    input.script().keyDown(When::frame(static_cast<int>(world.frame()) + 1), key);
    world.step(1 / 60.f);
    const float v = input.verticalKeyAxis();
    input.script().keyUp(When::frame(static_cast<int>(world.frame()) + 1), key);
    world.step(1 / 60.f);
    return v;
  }
};

}  // namespace

TEST(KeyBindings, ThePlayersKeysWalkAndActFromTheStart) {
  test::SettingsFile file("{}", "{}", R"({"KeyForward": "i", "KeyAct": "F"})");
  Desk desk;
  EXPECT_EQ(desk.heldAxis(Key::I), 1);
  EXPECT_EQ(desk.heldAxis(Key::W), 0) << "W no longer walks";
  EXPECT_EQ(desk.heldAxis(Key::Up), 1) << "the arrows always do";
  EXPECT_EQ(desk.input.bindings[KeyBindings::Act], Key::F);
  desk.keys().ShowKeys();
  EXPECT_EQ(desk.shown("Forward"), "I");
  EXPECT_EQ(desk.shown("Act"), "F");
}

TEST(KeyBindings, APressedKeyIsBoundSavedAndTakenFromTheActionThatHadIt) {
  test::SettingsFile file;
  Desk desk;
  desk.keys().ShowKeys();
  desk.keys().RebindForward();
  // The label shows the prompt from the call until a key arrives.
  EXPECT_EQ(desk.shown("Forward"), "PRESS A KEY");
  desk.press(Key::T);
  EXPECT_EQ(desk.shown("Forward"), "T");
  EXPECT_EQ(file.onDisk().getString("KeyForward"), "T");
  EXPECT_EQ(desk.heldAxis(Key::T), 1);

  // D belongs to the right step at this point. Binding it to the left swaps the two, so no key
  // serves two actions and no action is left without one.
  desk.keys().RebindLeft();
  desk.press(Key::D);
  EXPECT_EQ(desk.shown("Left"), "D");
  EXPECT_EQ(desk.shown("Right"), "A") << "the right step took the left one's old key";
  EXPECT_EQ(file.onDisk().getString("KeyRight"), "A");

  desk.keys().RebindAct();
  desk.press(Key::Escape);
  EXPECT_EQ(desk.shown("Act"), "E") << "Escape keeps the key";
  // -1 means that no action is waiting for a key.
  EXPECT_EQ(desk.keys().listening(), -1);

  // The left step was on D, so finding A in the file shows that the reset is saved as well as
  // shown.
  desk.keys().ResetKeys();
  EXPECT_EQ(desk.shown("Forward"), "W");
  EXPECT_EQ(file.onDisk().getString("KeyLeft"), "A");
}

// Three kinds of bad entry: KeyRight is a number, KeyBack names no key, and KeyLeft repeats the
// key of KeyForward. Each falls back to its own default, D, S and A, while the good entries for
// Forward and Act are kept.
TEST(KeyBindings, BadStoredKeysFallBackOneByOneWithOneWarningEach) {
  test::SettingsFile file(R"({"KeyRight": 5})", R"({"MouseSensitivity": 70})",
                          R"({"KeyBack": "NOPE", "KeyLeft": "I", "KeyForward": "I", "KeyAct": "Q"})");
  // The capture must exist before the Desk, because the warnings are logged while the Desk is
  // being built.
  LogCapture log;
  Desk desk;
  const KeyBindings& keys = desk.input.bindings;
  EXPECT_EQ(keys[KeyBindings::Forward], Key::I);
  EXPECT_EQ(keys[KeyBindings::Back], Key::S);
  EXPECT_EQ(keys[KeyBindings::Left], Key::A) << "I is the forward key's";
  EXPECT_EQ(keys[KeyBindings::Right], Key::D);
  EXPECT_EQ(keys[KeyBindings::Act], Key::Q);
  // The quotes are part of the text searched for, so a count covers that exact key name.
  for (const char* k : {"\"KeyBack\"", "\"KeyLeft\"", "\"KeyRight\""}) EXPECT_EQ(log.count(k), 1) << k;
  Settings disk = file.onDisk();
  // The unknown name is removed from the file, while good keys and unrelated settings stay.
  EXPECT_FALSE(disk.hasKey("KeyBack"));
  EXPECT_EQ(disk.getString("KeyAct"), "Q");
  EXPECT_EQ(disk.getFloat("MouseSensitivity"), 70);
}
