/*
 * These tests drive the look component with scripted fingers and read back the player's yaw, the
 * camera's pitch and the finger that holds the look. The fixture adds the component only in
 * start(), so a test can first change what is read at that moment, such as the saved settings or
 * the camera's tag. Each helper scripts one event and steps one frame, so a move's effect can be
 * read straight after it. The settings are global to the process and are cleared around the tests.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/settings.h"
#include "tests/player/look_rig.h"

using namespace eng;
using When = ScriptedInput::When;

namespace {

// A 1920 x 1080 screen: the look area begins at x = 960. With no saved settings both
// sensitivities are 10, so one frame's drag of 60 pixels turns 10 degrees.
struct Look : ::testing::Test, LookRig {
  // Runs after the rig is built but before start() adds the component, so the component finds no
  // saved values and takes its defaults.
  Look() { Settings::global().deleteAll(); }
  ~Look() override { Settings::global().deleteAll(); }

  // The step delivers the event. Two events scripted without a step between them would fall in the
  // same frame.
  void down(Vec2 p, int finger = 0) {
    input.script().touchDown(next(), p, finger);
    world.step(1 / 60.f);
  }
  void move(Vec2 p, int finger = 0) {
    input.script().touchMove(next(), p, finger);
    world.step(1 / 60.f);
  }
  void up(Vec2 p, int finger = 0) {
    input.script().touchUp(next(), p, finger);
    world.step(1 / 60.f);
  }
};

}  // namespace

TEST_F(Look, SensitivityComesFromTheSavedSettings) {
  struct Case {
    std::optional<float> percentage, scaled;
    float expected;
    const char* warning;
  };
  // A saved scaled value wins over the percentage: 60% with 1.5 gives 1.5. Without one the
  // percentage is divided by 5, so 60% gives 12. Values too low fall back to the default of 10 and
  // values too high are cut to 20, each with a warning.
  const Case cases[] = {
      {{}, {}, 10, nullptr},
      // Every look speed the settings' slider can set is kept, the lowest ones too.
      {5, {}, 1, nullptr},
      {1, 0.5f, 0.5f, nullptr},
      {9, 1.8f, 1.8f, nullptr},
      {60, 1.5f, 1.5f, nullptr},
      {60, 12, 12, nullptr},
      {60, {}, 12, nullptr},
      {100, 20, 20, nullptr},
      // What it cannot set is put right.
      {-4, {}, 10, "Valor porcentual de sensibilidad sospechosamente bajo: -4%"},
      {500, {}, 20, "Valor porcentual de sensibilidad por encima del máximo: 500%"},
      {60, 0.2f, 10, "Valor escalado de sensibilidad sospechosamente bajo: 0.2"},
      {100, 100, 20, "Valor escalado de sensibilidad por encima del máximo: 100"},
  };
  for (const Case& c : cases) {
    // In the trace, -1 stands for a setting that is not saved.
    SCOPED_TRACE(testing::Message() << c.percentage.value_or(-1) << "%, scaled " << c.scaled.value_or(-1));
    Settings::global().deleteAll();
    if (c.percentage) Settings::global().setFloat("MouseSensitivity", *c.percentage);
    if (c.scaled) Settings::global().setFloat("ScaledSensitivity", *c.scaled);
    LogCapture log;
    // A fresh world after the settings are written, because the component reads them when it
    // starts, in the step below.
    World w;
    auto& rotation = w.createObject("Player").addComponent<TouchCameraRotation>();
    w.createObject("Camera").setTag("MainCamera");
    w.step(1 / 60.f);
    EXPECT_FLOAT_EQ(rotation.horizontalSensitivity, c.expected);
    EXPECT_FLOAT_EQ(rotation.verticalSensitivity, c.expected);
    if (c.warning) EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning));
    else EXPECT_FALSE(std::any_of(log.lines().begin(), log.lines().end(), [](auto& l) { return l.level == LogLevel::Warning; }));
    // A row that saved only a percentage must not leave a scaled value behind.
    EXPECT_FALSE(Settings::global().hasKey("ScaledSensitivity") && !c.scaled) << "nothing is written back";
  }

  start();
  LogCapture log;
  // Setting the value by call raises 0.2 to the floor of 0.5, whereas the same value found in the
  // settings is replaced by the default of 10.
  look->SetSensitivity(0.2f);
  EXPECT_FLOAT_EQ(look->horizontalSensitivity, 0.5f);
  EXPECT_FLOAT_EQ(look->verticalSensitivity, 0.5f);
  EXPECT_TRUE(log.contains("TouchCameraRotation: Sensibilidad actualizada a 0.5 (igual para H y V)"));
}

TEST_F(Look, DraggingRightTurnsRightAndDraggingUpLooksUp) {
  start();
  down({1500, 500});
  // At the default sensitivity 6 pixels make a degree, so 60 pixels turn 10 degrees.
  move({1560, 500});
  EXPECT_NEAR(yaw(), 10, 1e-3);
  EXPECT_GT(player.transform().forward().x, 0);
  move({1560, 530});
  // 30 pixels make 5 degrees. The angle is negative when looking up, and the check on the camera's
  // forward vector confirms the sign.
  EXPECT_NEAR(look->verticalAngle(), -5, 1e-3);
  EXPECT_GT(camera.transform().forward().y, 0) << "looking up";
  EXPECT_NEAR(yaw(), 10, 1e-3) << "a vertical drag leaves the turn alone";
}

TEST_F(Look, PitchStaysWithinItsLimits) {
  start();
  down({1500, 500});
  // 4500 pixels would be 750 degrees of tilt, far past the limit in a single frame. The next move
  // does the same the other way.
  move({1500, 5000});
  EXPECT_FLOAT_EQ(look->verticalAngle(), -60);
  // The tilt is on the camera's own local rotation; the turn is on the player.
  EXPECT_NEAR(angleBetween(camera.transform().localRotation(), angleAxis(-60, kRight)), 0, 1e-2);
  move({1500, -20000});
  EXPECT_FLOAT_EQ(look->verticalAngle(), 60);
}

TEST_F(Look, ASecondFingerDoesNotTakeOverTheLook) {
  start();
  down({1500, 500}, 0);
  down({1700, 500}, 1);
  move({1760, 500}, 1);
  EXPECT_NEAR(yaw(), 0, 1e-3);
  move({1560, 500}, 0);
  EXPECT_NEAR(yaw(), 10, 1e-3);
  up({1560, 500}, 0);
  EXPECT_EQ(look->lookFinger(), -1);
  // Finger 1 has been down all along but did not inherit the look when finger 0 lifted, so its 60
  // pixels turn nothing.
  move({1820, 500}, 1);
  EXPECT_NEAR(yaw(), 10, 1e-3) << "the second finger must begin anew";
  up({1820, 500}, 1);
  down({1700, 500}, 1);
  // 60 pixels to the left take back the 10 degrees turned before, which brings the yaw to 0.
  move({1640, 500}, 1);
  EXPECT_NEAR(yaw(), 0, 1e-3);
}

TEST_F(Look, TouchesOutsideTheLookAreaOrWhileLookingIsOffDoNothing) {
  start();
  down({900, 500});
  // The finger reaches x = 960, where the look area begins, but it went down outside and so is not
  // taken up.
  move({960, 500});
  EXPECT_EQ(look->lookFinger(), -1) << "the left half is the joystick's";
  up({960, 500});

  look->girable = false;
  down({1500, 500});
  move({1560, 500});
  EXPECT_EQ(look->lookFinger(), -1);
  EXPECT_NEAR(yaw(), 0, 1e-3);
}

TEST_F(Look, LeftHandedTheLeftHalfLooksAndTheRightHalfIsTheJoysticks) {
  start();
  look->lookOnLeft = true;
  down({1500, 500});
  move({1560, 500});
  EXPECT_EQ(look->lookFinger(), -1) << "the right half walks now";
  up({1560, 500});
  down({800, 500});
  move({860, 500});
  EXPECT_NEAR(yaw(), 10, 1e-3);
}

TEST_F(Look, NoTurnWhileGameTimeIsStopped) {
  start();
  down({1500, 500});
  world.time().setTimeScale(0);
  // While time is stopped the finger's position is still followed. The later move to 1620
  // therefore counts 60 pixels and turns 10 degrees, not the 20 that the full way from 1500 would
  // give.
  move({1560, 560});
  EXPECT_NEAR(yaw(), 0, 1e-3);
  EXPECT_FLOAT_EQ(look->verticalAngle(), 0);
  world.time().setTimeScale(1);
  move({1620, 560});
  EXPECT_NEAR(yaw(), 10, 1e-3) << "the drag counts from where the finger was last seen";
}

TEST_F(Look, TheLookFingerIsLetGoWhereverItLifts) {
  start();
  down({1500, 500});
  move({800, 500});
  up({800, 500});
  EXPECT_EQ(look->lookFinger(), -1) << "a finger that ends on the joystick's half must not hold the look";
  down({1500, 500}, 1);
  look->girable = false;
  up({1500, 500}, 1);
  // Looking is on again before the check, so the result shows that the lift was noticed while it
  // was off.
  look->girable = true;
  EXPECT_EQ(look->lookFinger(), -1) << "nor one that lifts while looking is off";
}

TEST_F(Look, WithoutAnyCameraTheComponentSwitchesItselfOff) {
  // Must come before start(), since the camera is looked for when the component starts. The object
  // is still named "Camera", so the name alone does not count.
  camera.setTag("Untagged");
  LogCapture log;
  start();
  EXPECT_FALSE(look->enabled());
  EXPECT_TRUE(log.contains(LogLevel::Error, "TouchCameraRotation: No se encontró ninguna cámara"));
}

TEST_F(Look, ResetPlacesTheCameraBehindAndAboveThePlayer) {
  start();
  player.transform().setPosition({3, 0, 4});
  look->ResetCameraPosition();
  const Vec3 p = camera.transform().position();
  // The player faces +z, so the camera ends up 2 units behind and 1.5 above it, looking at a point
  // 1 unit above the player's position.
  EXPECT_NEAR(glm::distance(p, Vec3(3, 1.5f, 2)), 0, 1e-4);
  const Vec3 toTarget = glm::normalize(Vec3(3, 1, 4) - p);
  EXPECT_NEAR(glm::dot(camera.transform().forward(), toTarget), 1, 1e-4);
}

TEST(LookAtAnyFrameRate, ADragTurnsByTheFingersMovementAlone) {
  // 300 pixels right and 120 up over half a second on a 1920 x 1080 screen: 50 degrees of turn and
  // 20 of tilt at the default sensitivity, at every frame rate; half the pixels on a half-size screen.
  struct Case {
    int fps;
    Vec2 screen;
  };
  for (const Case c : {Case{10, {1920, 1080}}, Case{30, {1920, 1080}}, Case{60, {1920, 1080}},
                       Case{240, {1920, 1080}}, Case{60, {960, 540}}}) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps on " << c.screen.x);
    LogCapture quiet;
    // This test has no fixture to clear the settings, so it does so before each row and once more
    // at the end.
    Settings::global().deleteAll();
    World world;
    Input& input = world.service<Input>();
    input.setScreenSize(c.screen);
    SceneObject& player = world.createObject("Player");
    world.createObject("Camera", &player.transform()).setTag("MainCamera");
    auto& look = player.addComponent<TouchCameraRotation>();
    const float dt = 1.f / static_cast<float>(c.fps);
    world.step(dt);
    look.girable = true;
    // On the half-size screen the drag is 150 by 60 pixels and must give the same angles as 300 by
    // 120 on the full one.
    const float scale = c.screen.y / 1080;
    const Vec2 start = Vec2(1400, 500) * scale;
    auto at = [&] { return ScriptedInput::When::frame(static_cast<int>(world.frame()) + 1); };
    input.script().touchDown(at(), start, 0);
    world.step(dt);
    // Half a second of frames: 5 moves of 60 pixels across at 10 fps, 120 moves of 2.5 at 240 fps.
    const int frames = c.fps / 2;
    for (int f = 1; f <= frames; ++f) {
      // Each position is taken from the start point rather than added to the last, so the final
      // move lands on the full travel without gathered rounding.
      input.script().touchMove(at(), start + Vec2(300, 120) * scale * (static_cast<float>(f) / frames), 0);
      world.step(dt);
    }
    const float yaw = player.transform().eulerAngles().y;
    EXPECT_NEAR(yaw > 180 ? yaw - 360 : yaw, 50, 0.05f);
    EXPECT_NEAR(look.verticalAngle(), -20, 0.05f);
  }
  Settings::global().deleteAll();
}
