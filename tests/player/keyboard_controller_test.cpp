/*
 * Drives the keyboard-and-mouse controller with queued input events and checks the turn, the tilt,
 * the walk and the jump. The fixture builds a floor, a body and a camera holder, then lets the
 * world run for half a second so that the player is standing before a test begins. Events are only
 * queued by the helper; they take effect when the world is next stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "player/PlayerController.h"

using namespace eng;

namespace {

// A desktop player: a body with the keyboard-and-mouse controller and a camera holder tilted
// 30 degrees up.
struct Desktop : ::testing::Test {
  World world;
  // Members are initialised in the order they are declared, so the world has to stay above the
  // references taken from it.
  Input& input = world.service<Input>();
  SceneObject& floor = world.createObject("Floor");
  SceneObject& player = world.createObject("Player");
  SceneObject& holder = world.createObject("CameraHolder", &player.transform());
  PlayerController* controller = nullptr;

  Desktop() {
    floor.addComponent<BoxCollider>().size = {200, 0.2f, 200};
    floor.transform().setPosition({0, -0.1f, 0});
    // The floor's top is at y = 0 and half the body's height is 0.9, which leaves a gap of 0.08
    // below the capsule.
    player.transform().setPosition({0, 0.98f, 0});
    auto& body = player.addComponent<CharacterController>();
    body.height = 1.8f;
    body.radius = 0.4f;
    holder.transform().setLocalEulerAngles({-30, 0, 0});
    controller = &player.addComponent<PlayerController>();
    controller->cameraHolder = &holder;
    world.advance(0.5);
  }
  void send(InputEvent::Kind kind, Key key = Key::Unknown, Vec2 delta = {0, 0}) {
    InputEvent e;
    e.kind = kind;
    e.key = key;
    e.delta = delta;
    input.queue(e);
  }
};

TEST_F(Desktop, TheMouseTurnsTheBodyAndTiltsTheHolderWithinAQuarterTurn) {
  EXPECT_TRUE(input.cursorLocked());
  // The pitch starts from the holder's own tilt, so the view does not jump when the controller
  // takes over.
  EXPECT_NEAR(controller->pitch(), -30, 1e-3f);
  send(InputEvent::Kind::MouseMove, Key::Unknown, {60, 0});  // axis 6 for a frame: 10 degrees
  world.step(1 / 60.f);
  EXPECT_NEAR(player.transform().eulerAngles().y, 10, 1e-3f);
  send(InputEvent::Kind::MouseMove, Key::Unknown, {0, 1000});  // the mouse pulled toward the player
  world.step(1 / 60.f);
  EXPECT_FLOAT_EQ(controller->pitch(), 90);
  send(InputEvent::Kind::MouseMove, Key::Unknown, {0, -5000});
  world.step(1 / 60.f);
  EXPECT_FLOAT_EQ(controller->pitch(), -90);
  // Euler angles are read back in 0..360 here, so -90 appears as 270.
  EXPECT_NEAR(holder.transform().localEulerAngles().x, 270, 1e-2f);
}

TEST_F(Desktop, KeysWalkAlongTheBodyAndSpaceJumpsToTheSetHeight) {
  player.transform().setEulerAngles({0, 90, 0});
  const Vec3 start = player.transform().position();
  send(InputEvent::Kind::KeyDown, Key::W);
  world.advance(1);
  EXPECT_NEAR(player.transform().position().x - start.x, 6, 0.05f);
  EXPECT_NEAR(player.transform().position().z - start.z, 0, 0.01f);
  send(InputEvent::Kind::KeyUp, Key::W);

  send(InputEvent::Kind::KeyDown, Key::Space);
  world.step(1 / 60.f);
  // Reaching a height of 2 takes sqrt(2 * 9.81 * 2) = 6.264 at take-off, and one frame of gravity
  // is already gone after the step.
  EXPECT_NEAR(controller->currentVelocity().y, 6.264f - 9.81f / 60, 1e-2f);
  float apex = 0;
  // 120 frames are 2 seconds, while the jump lasts about 2 * 6.264 / 9.81 = 1.28, so the landing
  // falls inside the loop.
  for (int i = 0; i < 120; ++i) {
    world.step(1 / 60.f);
    apex = std::max(apex, player.transform().position().y - start.y);
  }
  EXPECT_NEAR(apex, 2, 0.1f);
  EXPECT_NEAR(player.transform().position().y, start.y, 0.05f);  // landed again
}

}  // namespace
