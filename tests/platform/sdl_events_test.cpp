/*
 * Feeds hand-made SDL events to translateEvent and checks the engine event that comes out, or that
 * none does. Most tests fill in an SDL_Event and pass it straight through translate, with no
 * window and no SDL queue. The last one runs SDL's controller subsystem instead, drains the real
 * queue and hands the result to an InputState. Its order matters: the announcement must be polled
 * before the pad's handle can be fetched, and each push or detach needs another poll before it
 * shows.
 */
#include <gtest/gtest.h>

#include "engine/input/input_state.h"
#include "engine/platform/sdl_events.h"

using namespace eng;
using Kind = InputEvent::Kind;

namespace {

const Vec2 kScale(2, 2);        // a high-density screen: two pixels per window unit
const Vec2 kDrawable(1600, 1200);

// With scale and drawable fixed here, the expected positions below follow from those two
// constants. An empty result means the event was dropped.
std::optional<InputEvent> translate(const SDL_Event& e) { return translateEvent(e, kScale, kDrawable); }

SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

TEST(SdlEvents, KeysMapByPositionAndRepeatsAreDropped) {
  struct Case {
    SDL_Scancode code;
    Key key;
  };
  // SDL numbers the digit row 1 to 9 and then 0, so both ends of it are tried.
  for (const Case c : {Case{SDL_SCANCODE_W, Key::W}, Case{SDL_SCANCODE_A, Key::A}, Case{SDL_SCANCODE_0, Key::Num0},
                       Case{SDL_SCANCODE_9, Key::Num9}, Case{SDL_SCANCODE_F12, Key::F12}, Case{SDL_SCANCODE_ESCAPE, Key::Escape}, Case{SDL_SCANCODE_AC_BACK, Key::Back},
                       Case{SDL_SCANCODE_KP_ENTER, Key::Enter}, Case{SDL_SCANCODE_LSHIFT, Key::LeftShift}}) {
    const auto e = translate(key(SDL_KEYDOWN, c.code));
    ASSERT_TRUE(e) << c.code;
    EXPECT_EQ(e->kind, Kind::KeyDown);
    EXPECT_EQ(e->key, c.key) << c.code;
  }
  EXPECT_EQ(translate(key(SDL_KEYUP, SDL_SCANCODE_W))->kind, Kind::KeyUp);
  EXPECT_FALSE(translate(key(SDL_KEYDOWN, SDL_SCANCODE_W, 1))) << "a held key's repeats";
  EXPECT_FALSE(translate(key(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK))) << "keys the game has no name for";
}

TEST(SdlEvents, TouchesKeepTheirFingerAndLandInPixels) {
  SDL_Event e{};
  e.type = SDL_FINGERMOTION;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.5f;
  e.tfinger.dx = 0.01f;
  const auto t = translate(e);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->kind, Kind::TouchMove);
  EXPECT_EQ(t->finger, 7);
  // Finger coordinates run from 0 to 1 across the window, so they are multiplied by the drawable
  // and not by kScale: 0.25 * 1600 = 400, 0.5 * 1200 = 600, and the motion 0.01 * 1600 = 16.
  EXPECT_EQ(t->position, Vec2(400, 600));
  EXPECT_FLOAT_EQ(t->delta.x, 16);
  e.type = SDL_FINGERDOWN;
  EXPECT_EQ(translate(e)->kind, Kind::TouchDown);
  e.type = SDL_FINGERUP;
  EXPECT_EQ(translate(e)->kind, Kind::TouchUp);
}

TEST(SdlEvents, TheMouseScalesAndItsTouchCopiesAreDropped) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 10;
  e.button.y = 20;
  const auto m = translate(e);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->kind, Kind::MouseDown);
  // SDL counts the right button as 3, after the middle one; the engine's number for it is 1.
  EXPECT_EQ(m->button, 1);
  EXPECT_EQ(m->position, Vec2(20, 40));
  // SDL can also report a finger as a mouse, marked with this id. The finger events already carry
  // the touch, so letting both through would count one tap twice.
  e.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(translate(e));

  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.preciseY = 1;
  w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  // Only preciseY is set and the whole-step y stays 0, so the -1 shows both that the precise value
  // is read and that a flipped wheel changes its sign.
  EXPECT_EQ(translate(w)->delta, Vec2(0, -1));
}

TEST(SdlEvents, TheWindowsLifeBecomesAppEvents) {
  struct Case {
    Uint8 windowEvent;
    Kind kind;
  };
  for (const Case c : {Case{SDL_WINDOWEVENT_FOCUS_GAINED, Kind::FocusGained}, Case{SDL_WINDOWEVENT_FOCUS_LOST, Kind::FocusLost},
                       Case{SDL_WINDOWEVENT_MINIMIZED, Kind::Minimised}, Case{SDL_WINDOWEVENT_RESTORED, Kind::Restored}}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = c.windowEvent;
    ASSERT_TRUE(translate(e));
    EXPECT_EQ(translate(e)->kind, c.kind);
  }
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // The size the event brings, in pixels, not the one the window had before it: a window turned
  // to portrait, and one shrunk to nothing (never below a pixel).
  resized.window.data1 = 400;
  resized.window.data2 = 700;
  EXPECT_EQ(translate(resized)->position, Vec2(800, 1400));
  resized.window.data1 = resized.window.data2 = 0;
  // The result is (2, 2) and not (1, 1): the least size is one window unit, which the scale then
  // doubles.
  EXPECT_EQ(translate(resized)->position, Vec2(2, 2));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(translate(quit)->kind, Kind::Quit);
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  EXPECT_EQ(translate(background)->kind, Kind::Minimised);
}

}  // namespace

// A pad SDL itself simulates, on the test's dummy drivers: announced, it is opened; its stick and
// A button reach the game through the same translation a real pad's go through; pulled out
// mid-push, SDL lets its stick go back to the middle, so the player walks no further, and its
// handle is closed.
TEST(SdlEvents, AVirtualPadIsOpenedAndItsStickAndButtonArriveUntilItIsPulledOut) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  // Draining the queue does more than collect input: passing the pad's added and removed events
  // through translate is what opens and closes its handle here.
  auto poll = [] {
    InputEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (auto ev = translate(e)) out.push_back(*ev);
    return out;
  };
  poll();  // the announcement: the pad is opened
  // The device index is only a place in SDL's current list, while the instance id stays with this
  // pad and can still be asked about after it is detached.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
  ASSERT_NE(joystick, nullptr) << "opened as it was announced";
  // SDL's vertical axis is negative upwards, so the full push of -32768 has to arrive as +1.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  InputState input;
  input.beginFrame(poll());
  EXPECT_EQ(input.leftStick(), Vec2(0, 1)) << "pushed up";
  EXPECT_TRUE(input.padWentDown(PadButton::A));
  SDL_JoystickDetachVirtual(index);
  input.beginFrame(poll());
  EXPECT_EQ(input.leftStick(), Vec2(0)) << "pulled out";
  EXPECT_EQ(SDL_GameControllerFromInstanceID(id), nullptr) << "and its handle closed";
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
