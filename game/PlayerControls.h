#pragma once
#include "engine/core/component.h"

// The switches on the player's controls that other folders turn (the game manager, the level's
// opening, the close-up viewers) without knowing the controls themselves.

// The look speeds the settings panel's slider sets: its 0 to 100 % times 0.2, never below 0.5.
// A stored speed outside them was never the player's choice.
namespace look_speed {
inline constexpr float kLowestPercent = 0, kHighestPercent = 100;
inline constexpr float kLowest = 0.5f, kHighest = 20;
}  // namespace look_speed

// Whether touches turn the view; `TouchCameraRotation` (player/) is the look itself.
class PlayerLook : public eng::Component {
 public:
  bool girable = false;
  // Dragging up looks down; the look reads the player's choice at its start.
  bool invertLook = false;
  // The look takes the left part of the screen instead of the right (left-handed controls).
  bool lookOnLeft = false;
  // The settings menu's look speed, degrees per drag unit.
  virtual void SetSensitivity(float) {}
};

// How fast the player walks; the game over stops him by setting it to 0.
// `JoystickPlayerController` (player/) is the walk itself.
class PlayerWalk : public eng::Component {
 public:
  float moveSpeed = 5;  // units per second at full deflection
};
