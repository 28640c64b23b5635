/*
 * Places marks around a UV torch, lets time pass and checks which ones the controller reveals,
 * through its own revealed and opacity and through the marks' materials. Marks must be added
 * before the first step, when the controller sets itself up and logs what it found.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/assets/material.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "world/VerySimpleUVController.h"

using namespace eng;

namespace {
// A UV torch at the origin looking down +z with a 60° cone, and marks placed around it.
struct UVRoom : ::testing::Test {
  World world;
  LogCapture log;
  SceneObject& torch = world.createObject("UVTorch");
  Light& light = torch.addComponent<Light>();
  VerySimpleUVController& uv = world.createObject("UV").addComponent<VerySimpleUVController>();

  UVRoom() {
    light.lightType = 1;
    // The full angle of the cone, so the light reaches 30° to each side of +z.
    light.spotAngle = 60;
    light.range = 20;
    uv.uvLight = &light;
  }
  SceneObject& mark(const char* name, Vec3 at, bool renderer = true) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(at);
    if (renderer) {
      auto& r = o.addComponent<MeshRenderer>();
      // Each mark gets a material of its own, so that fading one can't change another.
      r.materials.push_back(std::make_shared<Material>("ink"));
    }
    // The order of adding gives the index: the first mark made is number 0 in revealed and
    // opacity.
    uv.uvReactiveObjects.emplace_back(&o);
    return o;
  }
  Material& material(SceneObject& o) { return *o.getComponent<MeshRenderer>()->material(); }
};

// Turns from +z toward +x at floor level: 10° at 5 units is about (0.87, 0, 4.92), and 180° lies
// behind the torch.
Vec3 offAxis(float degrees, float distance) {
  return {distance * std::sin(glm::radians(degrees)), 0, distance * std::cos(glm::radians(degrees))};
}
}  // namespace

TEST_F(UVRoom, OnlyMarksWithinReachAndInsideBothConesAreRevealed) {
  SceneObject& inCone = mark("Time", offAxis(10, 5));
  SceneObject& far = mark("Far", offAxis(0, 12));       // beyond the 10 units
  SceneObject& wide = mark("Wide", offAxis(40, 5));     // inside 45° but outside half the spot
  SceneObject& behind = mark("Behind", offAxis(180, 2));
  mark("NoRenderer", {0, 0, 3}, false);
  world.step(1 / 60.0);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "NoRenderer"));
  EXPECT_TRUE(log.contains("VerySimpleUVController inicializado correctamente con 4 objetos"));
  EXPECT_TRUE(material(inCone).transparent());

  // Long enough for the fade in to finish, so opacity can be compared with 1.
  world.advance(2);
  EXPECT_TRUE(uv.revealed(0));
  EXPECT_NEAR(uv.opacity(0), 1, 0.01);
  EXPECT_TRUE(material(inCone).emissive());
  EXPECT_NEAR(material(inCone).emissionColor.b, 0.89f * 2, 1e-4);
  for (SceneObject* o : {&far, &wide, &behind}) {
    EXPECT_EQ(material(*o).color.a, 0) << o->name();
    EXPECT_FALSE(material(*o).emissive());
  }
}

TEST_F(UVRoom, PuttingTheTorchOutFadesEveryMarkAndSaysSoOnce) {
  SceneObject& time = mark("Time", {0, 0, 4});
  world.advance(1);
  ASSERT_TRUE(uv.revealed(0));
  torch.setActive(false);
  world.advance(0.1);
  EXPECT_GT(uv.opacity(0), 0.3) << "a fade, not a cut";
  world.advance(2);
  EXPECT_LT(uv.opacity(0), 0.01);
  EXPECT_EQ(log.count("Objeto UV Time: INVISIBLE (linterna desactivada)"), 1);
  EXPECT_FALSE(material(time).emissive());

  // With the game stopped nothing fades.
  torch.setActive(true);
  world.time().setTimeScale(0);
  // The torch is lit again with the mark 4 units ahead, so a fade running on real time would bring
  // it back within this second.
  world.advance(1);
  EXPECT_LT(uv.opacity(0), 0.01);
}
