/*
 * Turns stick, gamepad or key input into camera-relative walking, adds a simple gravity and
 * reports how loud the steps are. Each frame reads the Shift keys, tries to walk, updates the
 * vertical speed and finally measures how far the body really went. The body gets one Move per
 * frame: from HandleMovement when there is input, otherwise from ApplyGravity, and the bool passed
 * between them decides which. verticalVelocity is shared by both, so a walking player falls with
 * the speed worked out on the previous frame.
 */
#include "player/JoystickPlayerController.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/floating_joystick.h"
#include "game/Noises.h"

using namespace eng;

ENG_COMPONENT(JoystickPlayerController) {
  t.field("joystick", &JoystickPlayerController::joystick);
  t.field("characterController", &JoystickPlayerController::characterController);
  t.field("moveSpeed", &JoystickPlayerController::moveSpeed);
  t.field("gravity", &JoystickPlayerController::gravity).atLeast(0);  // downward
  t.field("multiplicadorCorrer", &JoystickPlayerController::multiplicadorCorrer).atLeast(1);
  t.field("ruidoSigilo", &JoystickPlayerController::ruidoSigilo).atLeast(0);
  t.field("ruidoAndar", &JoystickPlayerController::ruidoAndar).atLeast(0);
  t.field("ruidoCorrer", &JoystickPlayerController::ruidoCorrer).atLeast(0);
  t.op("ToggleRun", &JoystickPlayerController::ToggleRun);
}

namespace {
// Below this a direction has no length worth normalising.
constexpr float kTiny = 0.00001f;

// Drops the height and rescales, so a camera tilted down does not slow the walk. A vector pointing
// straight up or down has nothing left and comes back as zero instead of being divided by zero.
Vec3 flatNormalized(Vec3 v) {
  v.y = 0;
  const float length = glm::length(v);
  return length < kTiny ? Vec3(0) : v / length;
}
}  // namespace

void JoystickPlayerController::onCreate() {
  if (!characterController) characterController = getComponent<CharacterController>();
}

void JoystickPlayerController::onStart() {
  if (!characterController) {
    log::error("JoystickPlayerController: no hay CharacterController en " + object().path() + "; el jugador no se moverá.");
    setEnabled(false);
    return;
  }
  if (!joystick) log::warning("JoystickPlayerController: sin joystick asignado; solo el teclado mueve al jugador.");
}

void JoystickPlayerController::onFrame() {
  if (!characterController) return;
  const float dt = world().time().delta();
  const Vec3 before = transform().position();
  const Input* input = world().findService<Input>();
  // Read before HandleMovement, which asks running() for this frame's speed.
  shiftHeld_ = input && (input->keyHeld(Key::LeftShift) || input->keyHeld(Key::RightShift));
  const bool moved = HandleMovement(dt);
  // The touch run ends as soon as the stick is back in its dead zone, so it has to be switched on
  // again for the next walk. Shift is not affected, being read afresh each frame.
  if (!moved) corriendo = false;
  ApplyGravity(dt, moved);
  if (dt > 0) {
    // Speed comes from the distance covered, not from the stick, so a body held back by an
    // obstacle is heard less. Height is left out: falling makes no step noise.
    Vec3 step = transform().position() - before;
    step.y = 0;
    world().service<Noises>().steps(transform().position(), stepNoise(glm::length(step) / dt));
  }
}

float JoystickPlayerController::stepNoise(float speed) const {
  const float walk = std::max(moveSpeed, 0.01f);
  const float creep = walk * 0.55f;
  if (speed < 0.1f) return 0;
  if (speed <= creep) return ruidoSigilo;
  if (speed <= walk) return ruidoSigilo + (ruidoAndar - ruidoSigilo) * (speed - creep) / (walk - creep);
  const float run = walk * multiplicadorCorrer;
  // A multiplier of 1 leaves no range between walk and run, and the division below would be by
  // zero.
  if (run <= walk) return ruidoAndar;
  return ruidoAndar + (ruidoCorrer - ruidoAndar) * std::min(1.f, (speed - walk) / (run - walk));
}

// The finger on the stick wins, then a controller's left stick; without either the keys give a
// full deflection, kept to length 1 on a diagonal as the stick's own reading is.
Vec2 JoystickPlayerController::ReadStick() const {
  if (joystick && joystick->held()) return joystick->direction();
  const Input* input = world().findService<Input>();
  if (!input) return Vec2(0);
  if (const Vec2 stick = input->leftStick(); stick != Vec2(0)) return stick;
  Vec2 keys(input->horizontalKeyAxis(), input->verticalKeyAxis());
  const float length = glm::length(keys);
  return length > 1 ? keys / length : keys;
}

Vec3 JoystickPlayerController::GetMoveDirection(Vec2 input) const {
  SceneObject* camera = world().findWithTag("MainCamera");
  // Without a camera the stick follows the world's X and Z axes.
  if (!camera) return {input.x, 0, input.y};
  const Vec3 forward = flatNormalized(camera->transform().forward());
  const Vec3 right = flatNormalized(camera->transform().right());
  // Not normalised again: a half-deflected stick walks at half speed.
  return forward * input.y + right * input.x;
}

bool JoystickPlayerController::HandleMovement(float dt) {
  const Vec2 input = ReadStick();
  // Dead zone: a deflection of 0.1 or less counts as standing still, which also ends the touch
  // run.
  if (glm::length(input) <= 0.1f) return false;
  // The vertical part is last frame's speed; this frame's gravity step comes after.
  const Vec3 direction = GetMoveDirection(input);
  const float speed = moveSpeed * (running() ? multiplicadorCorrer : 1.f);
  // Only the horizontal part is scaled by speed. With moveSpeed at 0 the call is still made, so a
  // stopped player keeps falling while the stick is pushed.
  characterController->Move({direction.x * speed * dt, verticalVelocity.y * dt, direction.z * speed * dt});
  return true;
}

void JoystickPlayerController::ApplyGravity(float dt, bool movedByStick) {
  isGrounded = characterController->isGrounded();
  // A small constant push keeps the controller in touch with the ground.
  if (isGrounded && verticalVelocity.y < 0) verticalVelocity.y = -0.5f;
  else verticalVelocity.y -= gravity * dt;
  // A standing player falls too.
  if (!movedByStick) characterController->Move(verticalVelocity * dt);
}
