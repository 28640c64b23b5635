#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/assets/render_assets.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/render_service.h"
#include "ui/menus/MapDrawing.h"
#include "ui/menus/MapMarker.h"

using namespace eng;

namespace {
// The test level (20 by 15 cells of 1 m) drawn on a plane 40 m by 30 m around (100, -50, 0),
// with one room named, and the player's mark.
struct MapSheet : ::testing::Test {
  World world;
  SceneObject& sheet = world.createObject("MapSheet");
  SceneObject& player = world.createObject("Player");
  SceneObject& mark = world.createObject("MapMarker");
  MapDrawing* plan = nullptr;

  MapSheet() {
    world.service<RenderService>();
    sheet.transform().setPosition({100, -50, 0});
    sheet.transform().setLocalScale({4, 1, 3});
    auto& r = sheet.addComponent<MeshRenderer>();
    r.mesh = RenderAssets::global().mesh("Plane");
    r.materials = {RenderAssets::plain(Color(1, 1, 1, 1))};
    plan = &sheet.addComponent<MapDrawing>();
    plan->map = "test_level";
    plan->pixelsPerCell = 16;
    plan->salas = {{"map.room.ward_a", {3.5f, 3.5f}, 5}};
    player.setTag("Player");
    mark.addComponent<MapMarker>().plano = plan;
    world.step(1 / 60.0);
  }
  // The darkest texel of a square of the plan, `half` cells each way around a point (metres).
  float darkest(Vec2 at, float half) {
    const Texture2D& t = *sheet.getComponent<MeshRenderer>()->material()->mainTexture;
    float d = 1;
    for (int y = static_cast<int>((at.y - half) * 16); y < (at.y + half) * 16; ++y)
      for (int x = static_cast<int>((at.x - half) * 16); x < (at.x + half) * 16; ++x) d = std::min(d, t.getPixel(x, y).r);
    return d;
  }
};
}  // namespace

TEST_F(MapSheet, ARoomsNameIsTypedInItAndAnUnnamedRoomStaysBlank) {
  EXPECT_LT(darkest({3.5f, 3.5f}, 0.6f), 0.35f) << "the ward's name in ink";
  EXPECT_GT(darkest({14, 3.5f}, 0.6f), 0.5f) << "the office, unnamed, is bare paper";
}

TEST_F(MapSheet, TheMarkStandsOnTheSheetWhereThePlayerStandsAndPointsHisWay) {
  struct Case {
    Vec3 at;
    float yaw;
    Vec3 expected;
  };
  const Case cases[] = {
      {{10, 0, 7.5f}, 0, {100, -50, 0}},        // the level's middle is the sheet's
      {{0, 0, 0}, 90, {80, -50, -15}},          // its corner is the sheet's corner
      {{20, 3.5f, 15}, 200, {120, -50, 15}},    // and height on the level does not matter
  };
  for (const Case& c : cases) {
    player.transform().setPosition(c.at);
    player.transform().setEulerAngles({0, c.yaw, 0});
    world.step(1 / 60.0);
    const Vec3 p = mark.transform().position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
    EXPECT_GT(p.y, c.expected.y) << "just above the paper";
    EXPECT_LT(glm::length(mark.transform().forward() - player.transform().forward()), 1e-3f) << "yaw " << c.yaw;
  }
}
