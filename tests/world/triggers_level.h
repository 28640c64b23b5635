#pragma once
// A floor, the player's body far from everything, and trigger zones to walk it into.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"

namespace triggers {

struct TriggerLevel : ::testing::Test {
  eng::World world;
  eng::SceneObject& floor = world.createObject("Floor");
  eng::SceneObject& player = world.createObject("Player");

  static constexpr eng::Vec3 kAway{-20, 0.98f, 0};

  TriggerLevel() {
    floor.addComponent<eng::BoxCollider>().size = {100, 0.2f, 100};
    floor.transform().setPosition({0, -0.1f, 0});
    player.setTag("Player");
    player.transform().setPosition(kAway);
    auto& body = player.addComponent<eng::CharacterController>();
    body.height = 1.8f;
    body.radius = 0.4f;
  }

  // A 2 x 3 x 2 box standing on the floor; a trigger unless told otherwise.
  eng::SceneObject& zone(const char* name, eng::Vec3 at, bool trigger = true) {
    eng::SceneObject& o = world.createObject(name);
    o.transform().setPosition(at + eng::Vec3(0, 1.5f, 0));
    auto& box = o.addComponent<eng::BoxCollider>();
    box.size = {2, 3, 2};
    box.isTrigger = trigger;
    return o;
  }

  // The body goes there at once and stands a few physics steps.
  void walkTo(eng::Vec3 at) {
    player.transform().setPosition(at + eng::Vec3(0, 0.98f, 0));
    world.advance(0.1);
  }
  void walkAway() { walkTo(kAway - eng::Vec3(0, 0.98f, 0)); }
};

}  // namespace triggers
