#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class CharacterController;
}

// The keyboard-and-mouse way to walk: the mouse turns the body and tilts the camera holder,
// the keys walk, Space jumps. A level uses either this or the joystick controller.
class PlayerController : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::CharacterController> controller;  // the same object's if unset
  float moveSpeed = 6;
  float mouseSensitivity = 100;  // degrees per second per unit of mouse axis
  float gravity = -9.81f;        // signed: negative is down
  float jumpHeight = 2;
  eng::Ref<eng::SceneObject> cameraHolder;  // the camera's parent, pitched up and down

  // For tests and the debug overlay.
  eng::Vec3 currentVelocity() const { return velocity; }
  float pitch() const { return xRotation; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void Look(float dt);
  void Move(float dt);
  void ApplyGravity(float dt);

  eng::Vec3 velocity{0};
  float xRotation = 0;
  bool isGrounded = false;
};
