/*
 * Checks that level markers turn into placed objects: scene text is parsed, a world is built from
 * it, and the resulting children and log lines are examined. The second test feeds in templates
 * that place each other, once through the template check and once through the building itself,
 * since each has its own guard.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/level_markers.h"
#include "engine/scene/scene_loader.h"

using namespace eng;

TEST(LevelMarkers, PutsATemplateAtEveryMarkerTurnedWithIt) {
  const char* text = R"({
    "objects": [{"name": "Level", "position": [100, 0, 0], "components": [{"type": "LevelMarkers", "map": "test_level",
       "placements": [{"marker": "lamp", "prefab": "Lamp", "offset": [0, 3, 0]},
                      {"marker": "door", "prefab": "Door", "offset": [0.5, 0, 0]}]}]}],
    "templates": {"Lamp": {"name": "Lamp"}, "Door": {"name": "Door"}}
  })";
  std::string error;
  auto doc = parseSceneText(text, "markers.json", error);
  ASSERT_TRUE(doc) << error;
  World world;
  auto report = buildScene(world, doc);
  ASSERT_TRUE(report.ok()) << report.errors.front();
  auto* markers = world.find("Level")->getComponent<LevelMarkers>();
  // Three lamps and three doors: one object for each marker of the map that a placement names.
  EXPECT_EQ(markers->placedCount(), 3 + 3);
  SceneObject* lamp = world.find("Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_FLOAT_EQ(lamp->transform().position().y, 3);
  // The level stands at x = 100, so a lamp placed without regard to its parent would come out near
  // 0.
  EXPECT_GT(lamp->transform().position().x, 100) << "placed in the level's frame";
  // The doorway between the ward and the office is turned a quarter: its offset too.
  const Transform& level = world.find("Level")->transform();
  bool turned = false;
  for (Transform* c : level.children())
    if (c->object().name() == "Door" && std::abs(c->eulerAngles().y - 90) < 0.01f) {
      turned = true;
      // A quarter turn about the up axis takes the offset (0.5, 0, 0) to (0, 0, -0.5), so the door
      // stands at z = 3.5 - 0.5 = 3.
      EXPECT_NEAR(c->position().z, 3.5f - 0.5f, 1e-4) << "offset turned with the doorway";
    }
  EXPECT_TRUE(turned);
}

// A template whose markers place that same template would place copies until the stack runs
// out: the check refuses it and the game places no copy inside a copy of itself.
TEST(LevelMarkers, ATemplateThatPlacesItselfIsRefusedAndNeverRecurses) {
  const char* text = R"({
    "objects": [{"name": "Wing", "components": [{"type": "LevelMarkers", "map": "test_level",
       "placements": [{"marker": "lamp", "prefab": "Room"}]}]}],
    "templates": {"Room": {"name": "Room", "components": [{"type": "LevelMarkers", "map": "test_level",
       "placements": [{"marker": "lamp", "prefab": "Hall"}]}]},
                  "Hall": {"name": "Hall", "components": [{"type": "LevelMarkers", "map": "test_level",
       "placements": [{"marker": "lamp", "prefab": "Room"}]}]}}
  })";
  std::string error;
  auto doc = parseSceneText(text, "loop.json", error);
  ASSERT_TRUE(doc) << error;
  const auto check = checkTemplates(doc);
  ASSERT_FALSE(check.ok());
  // The chain is followed through several templates: neither names itself directly, but Hall
  // places Room and Room places Hall.
  EXPECT_NE(check.errors[0].find(R"(loop.json: template "Hall" places a copy of itself: "Hall" -> "Room" -> "Hall")"), std::string::npos)
      << check.errors[0];
  LogCapture log;
  World world;
  // Built in spite of the failed check, to reach the guard at run time. Wing places Room, Room
  // places Hall, and the Room that Hall asks for is refused because it would lie inside a Room.
  buildScene(world, doc);
  EXPECT_TRUE(log.contains(LogLevel::Error, "template \"Room\" places a copy of itself; that copy is not placed"));
  // The first copy stays; just the nested one is left out.
  EXPECT_TRUE(world.find("Room"));
}
