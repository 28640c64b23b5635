#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/components/camera.h"
#include "engine/render/render_service.h"
#include "ui/menus/OrthographicCameraController.h"

using namespace eng;
using When = ScriptedInput::When;

namespace {
// The map camera 40 units over (10, 0, 10), looking straight down, on a 1280 x 720 screen.
struct MapScene {
  World world;
  Input& input = world.service<Input>();
  SceneObject& eye = world.createObject("MapCamera");
  Camera* camera = nullptr;
  OrthographicCameraController* map = nullptr;

  void make(bool bounded = false) {
    input.setScreenSize({1280, 720});
    world.service<RenderService>();
    eye.transform().setPosition({10, 40, 10});
    eye.transform().setEulerAngles({90, 0, 0});
    camera = &eye.addComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 30;
    map = &eye.addComponent<OrthographicCameraController>();
    map->boundPanning = bounded;
    world.step(1 / 60.0);
  }
  int next() { return static_cast<int>(world.frame()) + 1; }
};
struct MapView : ::testing::Test, MapScene {};
}  // namespace

TEST_F(MapView, TheWheelAndThePinchZoomWithinTheirLimitsWhileTheGameIsStopped) {
  make();
  world.time().setTimeScale(0);
  input.script().wheel(When::frame(next()), {0, 1});  // toward the screen: closer
  world.advance(2);
  EXPECT_NEAR(camera->orthographicSize, 20, 0.1) << "held at the near limit";
  input.script().wheel(When::frame(next()), {0, -1});
  world.advance(2);
  EXPECT_NEAR(camera->orthographicSize, 120, 0.5) << "and at the far one";

  // Two fingers spreading apart widen the view; time stopped, the change is at once.
  input.script().touchDown(When::frame(next()), {600, 360}, 0);
  input.script().touchDown(When::frame(next()), {680, 360}, 1);
  world.advance(0.1);
  EXPECT_TRUE(map->pinching());
  input.script().touchMove(When::frame(next()), {500, 360}, 0);
  world.advance(0.05);
  EXPECT_LE(map->targetZoomForTests(), 120);
  EXPECT_GE(map->targetZoomForTests(), 20);
}

TEST(MapDrag, ADragMovesTheMapWithTheFingerAndStopsAtTheBoundsAtAnyFrameRate) {
  for (int fps : {10, 30, 60, 240}) {
    SCOPED_TRACE(fps);
    MapScene m;
    m.make(true);
    const Vec3 start = m.eye.transform().position();
    // A drag to the right pulls the map along: the camera goes the other way, by half the
    // distance at the starting zoom.
    m.input.script().drag(When::frame(m.next()), {640, 360}, {740, 360}, 0.3f);
    m.world.advance(1.5, fps);
    const Vec3 moved = m.eye.transform().position();
    EXPECT_NEAR(moved.z, start.z, 0.01);
    const float worldPerPixel = 2 * 30 / 720.f;
    EXPECT_NEAR(start.x - moved.x, 100 * worldPerPixel * 0.5f, 0.3);

    for (int i = 0; i < 3; ++i) {
      m.input.script().drag(When::frame(m.next()), {100, 360}, {1200, 360}, 0.5f);
      m.world.advance(1.5, fps);
    }
    EXPECT_NEAR(m.eye.transform().position().x, start.x - 10, 0.05) << "held inside the bounds";
  }
}
