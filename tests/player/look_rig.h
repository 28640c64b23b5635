#pragma once
// A player body with its camera and the look component, fed through scripted input, for the
// tests of looking by finger and by stick.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "player/TouchCameraRotation.h"

struct LookRig {
  eng::LogCapture quiet;
  eng::World world;
  eng::Input& input = world.service<eng::Input>();
  eng::SceneObject& player = world.createObject("Player");
  eng::SceneObject& camera = world.createObject("Camera", &player.transform());
  TouchCameraRotation* look = nullptr;

  LookRig() { camera.setTag("MainCamera"); }
  // Adds the look after the test has set up what it reads at its start (the settings).
  void start() {
    look = &player.addComponent<TouchCameraRotation>();
    world.step(1 / 60.f);
    look->girable = true;
  }
  eng::ScriptedInput::When next() const { return eng::ScriptedInput::When::frame(static_cast<int>(world.frame()) + 1); }
  float yaw() const {
    const float y = player.transform().eulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
};
