#pragma once
// A player standing on a wide floor: the body (tagged "Player", a capsule controller and the
// joystick controller), its camera (tagged "MainCamera") and an on-screen stick that the test
// deflects by hand.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/ui/components/floating_joystick.h"
#include "player/JoystickPlayerController.h"

namespace walk {

struct WalkLevel : ::testing::Test {
  eng::World world;
  // Everything the test adds before `stand()` wakes up together, as a scene load would.
  bool batchOpen = (world.beginBatch(), true);
  eng::SceneObject& floor = world.createObject("Floor");
  eng::SceneObject& player = world.createObject("Player");
  eng::SceneObject& camera = world.createObject("Camera", &player.transform());
  eng::SceneObject& stickObject = world.createObject("Joystick");
  eng::FloatingJoystick& stick = stickObject.addComponent<eng::FloatingJoystick>();
  eng::CharacterController* body = nullptr;
  JoystickPlayerController* mover = nullptr;

  static constexpr eng::Vec3 kCameraRest{0, 0.7f, 0};

  WalkLevel() {
    floor.addComponent<eng::BoxCollider>().size = {200, 0.2f, 200};
    floor.transform().setPosition({0, -0.1f, 0});
    player.setTag("Player");
    player.transform().setPosition({0, 0.98f, 0});
    body = &player.addComponent<eng::CharacterController>();
    body->height = 1.8f;
    body->radius = 0.4f;
    mover = &player.addComponent<JoystickPlayerController>();
    mover->joystick = &stick;
    camera.setTag("MainCamera");
    camera.transform().setLocalPosition(kCameraRest);
  }

  // Closes the set-up and lets the body settle on the floor.
  void stand() {
    world.endBatch();
    world.advance(0.5);
  }

  // A finger holding the stick at this deflection (each axis -1..1 of a 100-pixel radius).
  void deflect(eng::Vec2 d) {
    if (!stick.held()) stick.pointerDown({0, {0, 0}});
    stick.drag({0, d * 100.f});
  }
  void letGo() { stick.release(); }

  eng::Vec3 flat(eng::Vec3 v) const { return {v.x, 0, v.z}; }
};

}  // namespace walk
