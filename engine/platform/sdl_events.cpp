#include "engine/platform/sdl_events.h"

#include <algorithm>

namespace eng {

Key keyFromScancode(SDL_Scancode c) {
  if (c >= SDL_SCANCODE_A && c <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (c - SDL_SCANCODE_A));
  if (c >= SDL_SCANCODE_1 && c <= SDL_SCANCODE_9) return static_cast<Key>(static_cast<int>(Key::Num1) + (c - SDL_SCANCODE_1));
  if (c >= SDL_SCANCODE_F1 && c <= SDL_SCANCODE_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (c - SDL_SCANCODE_F1));
  switch (c) {
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Back;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    default: return Key::Unknown;
  }
}

std::optional<InputEvent> translateEvent(const SDL_Event& e, Vec2 scale, Vec2 drawable) {
  InputEvent out;
  using K = InputEvent::Kind;
  auto mouseButton = [](Uint8 b) { return b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : 0; };
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      out.kind = K::Quit;
      return out;
    case SDL_APP_WILLENTERBACKGROUND:
      out.kind = K::Minimised;
      return out;
    case SDL_APP_DIDENTERFOREGROUND:
      out.kind = K::Restored;
      return out;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = K::FocusGained; return out;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = K::FocusLost; return out;
        case SDL_WINDOWEVENT_MINIMIZED: out.kind = K::Minimised; return out;
        case SDL_WINDOWEVENT_RESTORED: out.kind = K::Restored; return out;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The event carries the new size; the drawable asked of the window before SDL handled
          // this event is still the old one, and a layout made from it is a resize late.
          out.kind = K::Resized;
          out.position = Vec2(std::max(e.window.data1, 1), std::max(e.window.data2, 1)) * scale;
          return out;
        default: return std::nullopt;
      }
    case SDL_CONTROLLERDEVICEADDED:
      // A controller reports nothing until it is opened; its handle is kept while it is plugged in.
      SDL_GameControllerOpen(e.cdevice.which);
      return std::nullopt;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Closed as it is pulled out, so plugging a pad in and out again and again holds no handles.
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(pad);
      return std::nullopt;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: out.padButton = PadButton::A; break;
        case SDL_CONTROLLER_BUTTON_B: out.padButton = PadButton::B; break;
        case SDL_CONTROLLER_BUTTON_X: out.padButton = PadButton::X; break;
        case SDL_CONTROLLER_BUTTON_Y: out.padButton = PadButton::Y; break;
        case SDL_CONTROLLER_BUTTON_START: out.padButton = PadButton::Start; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out.padButton = PadButton::DPadUp; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out.padButton = PadButton::DPadDown; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out.padButton = PadButton::DPadLeft; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out.padButton = PadButton::DPadRight; break;
        default: return std::nullopt;
      }
      out.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? K::PadButtonDown : K::PadButtonUp;
      return out;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // SDL's sticks point down for positive y; ours point up.
      const float v = std::max(e.caxis.value / 32767.f, -1.f);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: out.padAxis = PadAxis::LeftX; out.axisValue = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: out.padAxis = PadAxis::LeftY; out.axisValue = -v; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: out.padAxis = PadAxis::RightX; out.axisValue = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: out.padAxis = PadAxis::RightY; out.axisValue = -v; break;
        default: return std::nullopt;
      }
      out.kind = K::PadAxisMoved;
      return out;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Held keys repeat in the window system; the game only wants the press and the release.
      if (e.key.repeat) return std::nullopt;
      out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
      out.key = keyFromScancode(e.key.keysym.scancode);
      if (out.key == Key::Unknown) return std::nullopt;
      return out;
    case SDL_MOUSEMOTION:
      // Touches already arrive as touches; their mouse copies would count twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      out.kind = K::MouseMove;
      out.position = Vec2(e.motion.x, e.motion.y) * scale;
      out.delta = Vec2(e.motion.xrel, e.motion.yrel) * scale;
      return out;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
      out.button = mouseButton(e.button.button);
      out.position = Vec2(e.button.x, e.button.y) * scale;
      return out;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      out.kind = K::MouseWheel;
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      out.delta = Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip;
      return out;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      out.kind = e.type == SDL_FINGERDOWN ? K::TouchDown : e.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove;
      // Finger ids are unique while the finger is down; the low bits are enough to tell them apart.
      out.finger = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
      out.position = Vec2(e.tfinger.x, e.tfinger.y) * drawable;
      out.delta = Vec2(e.tfinger.dx, e.tfinger.dy) * drawable;
      return out;
    default:
      return std::nullopt;
  }
}

}  // namespace eng
