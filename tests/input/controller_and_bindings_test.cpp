/*
 * Feeds hand-made events to InputState a frame at a time and asks what a game would ask: stick
 * values, button phases, actions. Held keys, buttons and stick positions carry over from one
 * beginFrame to the next, so the order of frames matters within a test. The later tests change
 * Bindings, which decide the key or button for an action, and pass them through a Settings file
 * and back, bad values included.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/input/input_state.h"
#include "engine/input/scripted_input.h"

using namespace eng;
using Kind = InputEvent::Kind;
using When = ScriptedInput::When;

namespace {

InputEvent axis(PadAxis a, float value) { return InputEvent::ofPadAxis(a, value); }
InputEvent pad(Kind kind, PadButton b) { return InputEvent::ofPadButton(kind, b); }
InputEvent key(Kind kind, Key k) { return InputEvent::ofKey(kind, k); }

// A settings file of the test's own, removed afterwards.
struct StoreFile {
  // The process id and test name keep tests running side by side out of each other's folder.
  // current_test_info() is null outside a running test, so make a StoreFile only inside one. file
  // is built from dir, which must stay declared first.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("asylum_bindings_" + std::to_string(::getpid()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::path file = dir / "settings.json";
  StoreFile() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~StoreFile() { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST(GameController, SticksHaveADeadCentreAndNeverReadPastFullTilt) {
  struct Case {
    Vec2 raw, expected;
  };
  const float d = InputState::kStickDeadZone;
  // Full tilt is judged by length: (1, 1) is 1.41 long and is cut to 1, or 0.70711 an axis. Past
  // the dead zone the value is stretched to start from zero: with an edge of 0.2, 0.6 gives (0.6 -
  // 0.2) / (1 - 0.2) = 0.5.
  for (const Case c : {Case{{0.1f, 0.1f}, {0, 0}}, Case{{d, 0}, {0, 0}}, Case{{0, 1}, {0, 1}}, Case{{-0.6f, 0}, {-0.5f, 0}},
                       Case{{1, 1}, {0.70711f, 0.70711f}}, Case{{-1, 0.f}, {-1, 0}}}) {
    SCOPED_TRACE(testing::Message() << c.raw.x << ", " << c.raw.y);
    InputState input;
    input.beginFrame({axis(PadAxis::RightX, c.raw.x), axis(PadAxis::RightY, c.raw.y)});
    EXPECT_NEAR(input.rightStick().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(input.rightStick().y, c.expected.y, 1e-4f);
    EXPECT_EQ(input.leftStick(), Vec2(0)) << "the other stick";
  }
}

TEST(GameController, ButtonsHaveTheirPhasesAndALostPadOrFocusLetsEverythingGo) {
  for (const Kind loss : {Kind::PadRemoved, Kind::FocusLost}) {
    InputState input;
    input.beginFrame({pad(Kind::PadButtonDown, PadButton::A), axis(PadAxis::LeftY, 1)});
    EXPECT_TRUE(input.padButtonWentDown(PadButton::A));
    EXPECT_TRUE(input.padButtonHeld(PadButton::A));
    input.beginFrame({});
    EXPECT_FALSE(input.padButtonWentDown(PadButton::A));
    EXPECT_TRUE(input.padButtonHeld(PadButton::A));
    EXPECT_EQ(input.walkAxes(), Vec2(0, 1)) << "the left stick walks";
    // No button-up or centred axis is sent here. The loss alone must produce both, or the button
    // would stay held with nothing left to release it.
    input.beginFrame({InputEvent::of(loss)});
    EXPECT_TRUE(input.padButtonWentUp(PadButton::A));
    EXPECT_FALSE(input.padButtonHeld(PadButton::A));
    EXPECT_EQ(input.walkAxes(), Vec2(0)) << "no walking on after the pad is gone";
  }
}

TEST(GameController, ScriptedPadPressesAndHeldSticksComeBack) {
  ScriptedInput script;
  InputState input;
  script.pressPad(When::frame(1), PadButton::Y);
  // Starts at 1/60 s and lasts 0.05 s, which is three frames: frame 3 still holds the stick, frame
  // 4 lets it go.
  script.holdStick(When::frame(1), PadStick::Right, {0.9f, -0.9f}, 0.05f);
  auto frame = [&](int n) {
    InputEvents events;
    script.emit(n, n / 60.0, 1080, events);
    input.beginFrame(events, n / 60.0);
  };
  frame(1);
  EXPECT_TRUE(input.padButtonWentDown(PadButton::Y));
  // padAxis gives the raw value. rightStick gives the shaped one: (0.9, -0.9) is about 1.27 long
  // and comes back with length 1.
  EXPECT_FLOAT_EQ(input.padAxis(PadAxis::RightX), 0.9f);
  EXPECT_FLOAT_EQ(input.padAxis(PadAxis::RightY), -0.9f);
  frame(2);
  EXPECT_TRUE(input.padButtonWentUp(PadButton::Y));
  frame(3);
  EXPECT_NEAR(glm::length(input.rightStick()), 1, 1e-4f) << "still held, at full tilt";
  frame(4);
  EXPECT_EQ(input.rightStick(), Vec2(0)) << "let go after its time";
  EXPECT_TRUE(script.finished());
}

TEST(Bindings, ARightKeyDoesTheActionAndTheOldOneNoLonger) {
  InputState input;
  ASSERT_TRUE(input.bindings().setKey(Action::Act, Key::F));
  input.beginFrame({key(Kind::KeyDown, Key::E)});
  EXPECT_FALSE(input.actionWentDown(Action::Act));
  input.beginFrame({key(Kind::KeyUp, Key::E), key(Kind::KeyDown, Key::F)});
  EXPECT_TRUE(input.actionWentDown(Action::Act));

  // Walking: the rebound key walks, the arrows still do, the old key is free.
  input.bindings().setKey(Action::WalkForward, Key::I);
  input.beginFrame({key(Kind::KeyUp, Key::F), key(Kind::KeyDown, Key::W)});
  EXPECT_EQ(input.verticalKeyAxis(), 0);
  input.beginFrame({key(Kind::KeyDown, Key::I)});
  EXPECT_EQ(input.verticalKeyAxis(), 1);
  input.beginFrame({key(Kind::KeyUp, Key::I), key(Kind::KeyDown, Key::Up)});
  EXPECT_EQ(input.verticalKeyAxis(), 1);

  // Going back: Escape rebound; a phone's back button stays back.
  input.bindings().setKey(Action::Back, Key::Q);
  input.beginFrame({key(Kind::KeyDown, Key::Escape)});
  EXPECT_FALSE(input.backWentDown());
  input.beginFrame({key(Kind::KeyDown, Key::Q)});
  EXPECT_TRUE(input.backWentDown());
  // Q went down a frame ago and is merely held now, so this answer comes from the Back key itself.
  input.beginFrame({key(Kind::KeyDown, Key::Back)});
  EXPECT_TRUE(input.backWentDown());
}

TEST(Bindings, AKeyOrButtonTakenFromAnotherActionSwapsAndSomeKeysAreNotForBinding) {
  Bindings b;
  // By default Act has E and WalkForward has W. Swapping them leaves neither action without a key
  // and no key doing both.
  EXPECT_TRUE(b.setKey(Action::Act, Key::W));
  EXPECT_EQ(b.key(Action::Act), Key::W);
  EXPECT_EQ(b.key(Action::WalkForward), Key::E) << "the walk gets the key given up";
  b.setButton(Action::Inventory, PadButton::A);
  EXPECT_EQ(b.button(Action::Act), PadButton::Y);
  for (const Key k : {Key::Up, Key::Left, Key::Back, Key::Unknown}) {
    EXPECT_FALSE(b.setKey(Action::Act, k)) << keyName(k);
    EXPECT_EQ(b.key(Action::Act), Key::W);
  }
}

TEST(Bindings, WhileAKeyIsChosenNothingActsUntilTheFrameAfter) {
  InputState input;
  input.muteActions(true);
  input.beginFrame({key(Kind::KeyDown, Key::Escape), pad(Kind::PadButtonDown, PadButton::A)});
  EXPECT_FALSE(input.backWentDown());
  EXPECT_FALSE(input.actionWentDown(Action::Act));
  EXPECT_TRUE(input.keyWentDown(Key::Escape)) << "the key itself is seen, to be chosen";
  // Unmuting waits for the next beginFrame. If it worked at once, the Escape just pressed as a
  // choice would also go back.
  input.muteActions(false);
  EXPECT_FALSE(input.backWentDown()) << "still this frame";
  input.beginFrame({pad(Kind::PadButtonDown, PadButton::B)});
  EXPECT_TRUE(input.backWentDown());
}

TEST(Bindings, KeptInTheStoreTheySurviveARestart) {
  StoreFile f;
  {
    // The inner block destroys this store before the file is opened again, so the values below
    // come from disk, not memory.
    Settings store(f.file);
    Bindings b;
    b.setKey(Action::Inventory, Key::I);
    b.setButton(Action::Act, PadButton::RightShoulder);
    b.save(store);
  }
  Settings reopened(f.file);
  EXPECT_EQ(reopened.getString("KeyInventory"), "I");
  EXPECT_EQ(reopened.getString("PadAct"), "Right shoulder");
  const Bindings b = Bindings::load(reopened);
  EXPECT_EQ(b.key(Action::Inventory), Key::I);
  EXPECT_EQ(b.button(Action::Act), PadButton::RightShoulder);
  EXPECT_EQ(b.key(Action::Act), Key::E);
}

TEST(Bindings, ABadStoredBindingFallsBackWithOneWarningAndTheOthersStay) {
  StoreFile f;
  // Four entries are bad: KeyAct is a number, Banana is no key, Up may not be bound and Z is no
  // button. The unnamed stream closes at the end of this statement, so the file is complete before
  // Settings opens it.
  std::ofstream(f.file) << R"({"ints": {"KeyAct": 5, "GraphicsQualityLevel": 2},
    "floats": {"MouseSensitivity": 70},
    "strings": {"KeyWalkForward": "Banana", "KeyWalkBack": "Up", "PadBack": "Z", "KeyInventory": "I", "PadAct": "X"}})";
  Settings store(f.file);
  LogCapture log;
  const Bindings b = Bindings::load(store);
  EXPECT_EQ(b.key(Action::Act), Key::E);
  EXPECT_EQ(b.key(Action::WalkForward), Key::W);
  EXPECT_EQ(b.key(Action::WalkBack), Key::S) << "an arrow key is not for binding";
  EXPECT_EQ(b.button(Action::Back), PadButton::B);
  EXPECT_EQ(b.key(Action::Inventory), Key::I) << "a good one is kept";
  EXPECT_EQ(b.button(Action::Act), PadButton::X);
  EXPECT_EQ(log.count("Settings: \""), 4);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "\"KeyWalkForward\" names no key or button to bind (\"Banana\"); the default \"W\" is used"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "\"KeyAct\" is not a name; the default \"E\" is used"));

  log.clear();
  // The first store is still alive, so the cleaned values must have reached the file during load,
  // not at that store's destruction.
  Settings after(f.file);
  Bindings::load(after);
  EXPECT_EQ(log.count("Settings: \""), 0) << "warned once: the bad values are gone from the file";
  EXPECT_EQ(after.getInt("GraphicsQualityLevel"), 2);
  EXPECT_EQ(after.getFloat("MouseSensitivity"), 70);
  EXPECT_EQ(after.getString("KeyInventory"), "I");
}
