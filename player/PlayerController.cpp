/*
 * Walks, turns and jumps a body from mouse and keys. The order inside a frame matters: Look turns
 * the body first, Move walks along the turned axes and refreshes isGrounded, and ApplyGravity uses
 * that flag for the jump. The character controller is moved twice per frame, once for walking and
 * once for the vertical speed kept in velocity.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(PlayerController) {
  t.field("controller", &PlayerController::controller);
  t.field("moveSpeed", &PlayerController::moveSpeed);
  t.field("mouseSensitivity", &PlayerController::mouseSensitivity);
  t.field("gravity", &PlayerController::gravity).atMost(0);  // signed: negative is down
  t.field("jumpHeight", &PlayerController::jumpHeight).atLeast(0);
  t.field("cameraHolder", &PlayerController::cameraHolder);
}

void PlayerController::onStart() {
  if (!controller) controller = getComponent<CharacterController>();
  if (!controller) {
    log::error("PlayerController: no hay CharacterController en " + object().path() + "; el jugador no se moverá.");
    setEnabled(false);
    return;
  }
  world().service<Input>().setCursorLocked(true);
  if (cameraHolder) {
    // Euler angles come in 0..360: a holder tilted up reads above 270.
    xRotation = cameraHolder->transform().localEulerAngles().x;
    // Brings the angle into the signed range that Look clamps: 340 becomes -20. Left at 340, the
    // first clamp would throw the view to 90.
    if (xRotation > 270) xRotation -= 360;
  }
}

void PlayerController::onFrame() {
  if (!controller) return;
  const float dt = world().time().delta();
  Look(dt);
  Move(dt);
  ApplyGravity(dt);
}

// 1
void PlayerController::Look(float dt) {
  const Vec2 mouse = world().service<Input>().mouseAxes();
  transform().rotate({0, mouse.x * mouseSensitivity * dt, 0}, Transform::Space::World);
  // Subtracted because a negative pitch looks up. The angle is kept in a field rather than read
  // back from the holder, whose angles wrap at 360 and could not be clamped directly.
  xRotation = std::clamp(xRotation - mouse.y * mouseSensitivity * dt, -90.f, 90.f);
  if (cameraHolder) cameraHolder->transform().setLocalEulerAngles({xRotation, 0, 0});
}

// 2
void PlayerController::Move(float dt) {
  isGrounded = controller->isGrounded();
  // Drops the speed gathered in a fall but keeps a small downward push, so the body stays in
  // contact with the ground.
  if (isGrounded && velocity.y < 0) velocity.y = -2;
  const Input& input = world().service<Input>();
  const Vec3 move = transform().right() * input.horizontalKeyAxis() + transform().forward() * input.verticalKeyAxis();
  controller->Move(move * moveSpeed * dt);
}

// 3
void PlayerController::ApplyGravity(float dt) {
  // Take-off speed for a given height is sqrt(2 * g * h): with the defaults, sqrt(2 * -2 * -9.81)
  // is about 6.26 units per second. The max keeps the root from getting a negative number.
  if (world().service<Input>().keyWentDown(Key::Space) && isGrounded) velocity.y = std::sqrt(std::max(0.f, jumpHeight * -2 * gravity));
  velocity.y += gravity * dt;
  // Only the y of velocity is ever changed, so this second move is purely vertical.
  controller->Move(velocity * dt);
}
