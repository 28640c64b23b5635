#pragma once
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class Key {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Escape, Enter, Tab, Backspace, Left, Right, Up, Down,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Back,  // a phone's back button
  Count
};

// A game controller's buttons the game listens to (SDL's game-controller layout: A bottom, Y top).
enum class PadButton { A, B, X, Y, Start, DPadUp, DPadDown, DPadLeft, DPadRight, Count };
enum class PadAxis { LeftX, LeftY, RightX, RightY, Count };

// One thing a device (or the scripted source) reported. The platform layer turns window-system
// events into these; the input module turns them into per-frame state. Positions are in window
// pixels with the origin at the top-left.
struct InputEvent {
  enum class Kind {
    TouchDown, TouchMove, TouchUp, TouchCancel,
    MouseDown, MouseUp, MouseMove, MouseWheel,
    KeyDown, KeyUp,
    PadButtonDown, PadButtonUp, PadAxisMoved,
    Quit, FocusGained, FocusLost, Minimised, Restored, Resized,
  };
  Kind kind = Kind::MouseMove;
  int finger = 0;       // touches: the device's finger id
  int button = 0;       // mouse: 0 left, 1 right, 2 middle
  Key key = Key::Unknown;
  PadButton padButton = PadButton::A;
  PadAxis padAxis = PadAxis::LeftX;
  float axisValue = 0;  // -1..1, y of the sticks up
  Vec2 position{0, 0};  // touches and mouse; Resized: the new size
  Vec2 delta{0, 0};     // mouse motion in pixels; wheel: (x, y) clicks
};

using InputEvents = std::vector<InputEvent>;

}  // namespace eng
