#pragma once
#include "engine/core/math.h"
#include "game/PlayerControls.h"

namespace eng {
class CharacterController;
class FloatingJoystick;
}  // namespace eng

// Walks the player's body with the on-screen stick, relative to where the camera looks, and
// keeps it on the ground with a simple gravity. On a desktop the WASD and arrow keys stand in
// for the stick while no finger holds it. The game over stops the player through `moveSpeed`
// (`PlayerWalk`, with its default of 5 units per second at full deflection).
class JoystickPlayerController : public PlayerWalk {
 public:
  // Tunable.
  eng::Ref<eng::FloatingJoystick> joystick;
  eng::Ref<eng::CharacterController> characterController;  // the same object's if unset
  float gravity = 9.8f;  // units per second squared, downward
  // Beyond the stick's walk: a run, held on a desktop's Shift key or switched on by the run
  // control on a touch screen until the stick is let go; 1 (the default) is no run.
  float multiplicadorCorrer = 1;
  // How far his steps are heard, in metres: creeping (the stick half pushed or less), walking
  // (full) and running; between them as fast as he goes.
  float ruidoSigilo = 1;
  float ruidoAndar = 5;
  float ruidoCorrer = 14;

  // The run control: on until the stick is let go.
  void ToggleRun() { corriendo = !corriendo; }
  bool running() const { return corriendo || shiftHeld_; }
  // How far his steps carry at this speed, in metres.
  float stepNoise(float speed) const;

  // For tests and the debug overlay.
  float verticalSpeed() const { return verticalVelocity.y; }
  bool grounded() const { return isGrounded; }

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrame() override;

 private:
  eng::Vec2 ReadStick() const;
  eng::Vec3 GetMoveDirection(eng::Vec2 input) const;
  // True when it moved the body (and with it applied this frame's vertical speed).
  bool HandleMovement(float dt);
  void ApplyGravity(float dt, bool movedByStick);

  bool corriendo = false;  // the touch control's run, plain for a saved game
  bool shiftHeld_ = false;
  eng::Vec3 verticalVelocity{0};
  bool isGrounded = false;
};
