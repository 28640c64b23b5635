#include "engine/physics/capsule_mover.h"
#include "engine/physics/level_colliders.h"
#include "engine/level/level_map.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace eng;

namespace {

int count(const LevelMap& map, SurfaceKind kind) {
  return int(std::count_if(map.boxes.begin(), map.boxes.end(), [&](const LevelBox& b) { return b.kind == kind; }));
}

TEST(LevelMap, TheTestLevelReadsIntoBoxesRampsAndMarkers) {
  const LevelMapResult result = loadLevelMap("test_level");
  ASSERT_TRUE(result.ok()) << result.error.text();
  const LevelMap& map = *result.map;
  EXPECT_EQ(map.name, "test_level");
  EXPECT_EQ(map.columns, 20);
  EXPECT_EQ(map.rows, 15);
  EXPECT_EQ(count(map, SurfaceKind::DoorFrame), 3);
  EXPECT_EQ(count(map, SurfaceKind::Step), 1);
  EXPECT_GT(count(map, SurfaceKind::Wall), 0);
  EXPECT_GT(count(map, SurfaceKind::Ceiling), 0);
  EXPECT_EQ(map.triangles.size(), 2u * 12);  // two lanes of ramp, 12 faces' worth each

  const LevelMarker* start = map.marker("player_start");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->position, Vec3(1.5f, 0, 1.5f));
  EXPECT_EQ(map.markersNamed("lamp").size(), 3u);
  auto doors = map.markersNamed("door");
  ASSERT_EQ(doors.size(), 3u);
  EXPECT_EQ(doors[0]->yaw, 90.f);  // the ward's doorway opens along x
  EXPECT_EQ(doors[1]->yaw, 0.f);

  // The step stands 0.25 high; every wall reaches the wall top.
  auto step = std::find_if(map.boxes.begin(), map.boxes.end(), [](const LevelBox& b) { return b.kind == SurfaceKind::Step; });
  EXPECT_NEAR(step->center.y + step->size.y / 2, 0.25f, 1e-5);
  for (const LevelBox& b : map.boxes) {
    if (b.kind == SurfaceKind::Wall) {
      EXPECT_NEAR(b.center.y + b.size.y / 2, 3.f, 1e-5);
    }
  }
}

TEST(LevelMap, RampTrianglesFaceOutwardAndRiseTowardTheArrow) {
  const LevelMap map = *loadLevelMap("test_level").map;
  int slopes = 0;
  for (const LevelTriangle& t : map.triangles) {
    const Vec3 n = glm::normalize(glm::cross(t.b - t.a, t.c - t.a));
    const Vec3 centre = (t.a + t.b + t.c) / 3.f;
    // Each lane's solid lies around x 9, y 0.4, in its own row of cells; the face between
    // the two lanes belongs to the one it faces away from.
    const Vec3 inside(9, 0.4f, centre.z - 0.01f * n.z < 12 ? 11.5f : 12.5f);
    EXPECT_GT(glm::dot(n, centre - inside), 0);
    if (n.y > 0.1f) {
      ++slopes;
      EXPECT_NEAR(angleBetween(n, kUp), std::atan(0.5f) * kRadToDeg, 0.01f);  // 1 up over 2 along
      EXPECT_LT(n.x, 0);  // rising toward +x
    }
  }
  EXPECT_EQ(slopes, 4);
}

struct BrokenCase {
  const char* text;
  const char* where;    // how the message starts
  const char* message;  // part of it
};

TEST(LevelMap, ErrorsNameTheFileLineAndColumn) {
  const BrokenCase cases[] = {
      {"cell 1\nmap\n###\n#Q#\n###\n", "maps/broken.map:4:2: ", "unknown cell 'Q' (declare it with 'marker Q NAME')"},
      {"map\n#3#\n", "maps/broken.map:2:2: ", "region 3 has no height"},
      {"cell one\nmap\n#\n", "maps/broken.map:1:6: ", "'one' is not a number"},
      {"cell 0\nmap\n#\n", "maps/broken.map:1:6: ", "'cell' must be above 0"},
      {"lights on\nmap\n#\n", "maps/broken.map:1:1: ", "unknown setting 'lights'"},
      {"region 1 0.5\nregion 1 0.7\nmap\n#\n", "maps/broken.map:2:8: ", "region 1 is declared twice"},
      {"marker D door\nmap\n#\n", "maps/broken.map:1:8: ", "'D' is a map cell"},
      {"cell 1\n", "maps/broken.map: ", "no 'map' line"},
      {"map\n\n\n", "maps/broken.map:1: ", "the grid is empty"},
      {"map\n#.#\n.D.\n#.#\n", "maps/broken.map:3:2: ", "a doorway needs wall on two opposite sides"},
      {"map\n#####\n#>>.#\n#####\n", "maps/broken.map:3:2: ", "a ramp needs floor just before and just after"},
      {"map\n#####\n#.>.#\n#####\n", "maps/broken.map:3:3: ", "a ramp must join two different floor heights"},
      {"map\n#\t#\n", "maps/broken.map:2:2: ", "tabs are not allowed"},
      {"map\n###\n# #\n###\n", "maps/broken.map:2: ", "the map has no floor: every cell is wall or outside"},
      {"floor 4\nmap\n#.#\n", "maps/broken.map: ", "the walls must rise above every floor"},
      {"map\n#.#\nstorey\n\n", "maps/broken.map:3: ", "a storey's grid is empty"},
      {"map\n#.#\nstorey 2\n#.#\n", "maps/broken.map:3:8: ", "nothing may follow 'storey'"},
      {"marker b bed east\nmap\n#b#\n", "maps/broken.map:1:14: ", "'east' is not a number"},
      // A stair whose top has no floor above it, and one whose well the storey above covers.
      {"map\n# #\n#^#\n#.#\nstorey\n###\n# #\n###\n", "maps/broken.map:3:2: ", "a ramp needs floor just before"},
      {"map\n# #\n#^#\n#.#\nstorey\n#.#\n#.#\n###\n", "maps/broken.map:7:2: ", "must leave the cells over a stair empty"},
      // Sizes past a building's, which would make the navigation build loop or overflow.
      {"cell 8000\nmap\n#.#\n", "maps/broken.map:1:6: ", "'cell' is at most 10 metres"},
      {"cell 100000\nmap\n#.#\n", "maps/broken.map:1:6: ", "'cell' is at most 10 metres"},
      {"cell 1e30\nmap\n#.#\n", "maps/broken.map:1:6: ", "'cell' is at most 10 metres"},
      {"wall 1e30\nmap\n#.#\n", "maps/broken.map:1:6: ", "'wall' is at most 1000 metres"},
      {"region 1 1e30\nmap\n#1#\n", "maps/broken.map:1:10: ", "a region is at most 1000 metres high"},
  };
  for (const BrokenCase& c : cases) {
    const LevelMapResult r = parseLevelMap(c.text, "maps/broken.map");
    ASSERT_FALSE(r.ok()) << c.text;
    const std::string text = r.error.text();
    EXPECT_EQ(text.rfind(c.where, 0), 0u) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
}

TEST(LevelMap, MapNamesCannotLeaveTheMapsFolder) {
  for (const char* name : {"../scenes/Intro", "/etc/passwd", "", "a b"}) {
    const LevelMapResult r = loadLevelMap(name);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.text().find("a map name is letters"), std::string::npos);
  }
  EXPECT_EQ(loadLevelMap("no_such_level").error.text(), "content/maps/no_such_level.map: no such map");
}

// The map as physics sees it: a body walks from the player's start through the level, up
// the ramp onto the platform, and never ends up inside anything.
TEST(LevelMap, ABodyWalksTheTestLevel) {
  const LevelMap map = *loadLevelMap("test_level").map;
  PhysicsWorld world;
  addLevelColliders(world, map, {});
  CapsuleSettings s;
  s.height = 1.8f;
  s.radius = 0.4f;
  const Vec3 start = map.marker("player_start")->position;
  CapsuleMover body(world, s, start + Vec3(0, 0.9f + s.skinWidth, 0));
  // Through the ward's south doorway, down the corridor, into the hall and up the ramp.
  const Vec2 waypoints[] = {{3.5f, 5}, {3.5f, 8.5f}, {3.5f, 11.5f}, {7, 11.5f}, {12, 11.5f}};
  float vy = 0;
  for (const Vec2& w : waypoints) {
    for (int frame = 0; frame < 600; ++frame) {
      const Vec3 p = body.position();
      Vec2 to(w.x - p.x, w.y - p.z);
      if (glm::length(to) < 0.2f) break;
      to = glm::normalize(to) * 5.f / 60.f;
      body.move({to.x, vy / 60.f, to.y});
      vy = body.isGrounded() && vy < 0 ? -0.5f : vy - 9.8f / 60.f;
      ASSERT_TRUE(world.capsulePenetrations(body.position(), s.radius, s.height, kAllLayers, body.collider()).empty())
          << "inside something at " << p.x << ", " << p.y << ", " << p.z;
    }
  }
  EXPECT_NEAR(body.position().x, 12, 0.25f);
  EXPECT_NEAR(body.position().y, 1 + 0.9f + s.skinWidth, 0.02f);  // standing on the platform
  EXPECT_TRUE(body.isGrounded());
}

// Two storeys joined by a stair up a well, and a marker on each with where it faces.
constexpr const char* kTwoStoreys = R"(cell 1
wall 3
marker P player_start
marker u landing 90
doorway C shut_door
map
#######
#.# ###
#.#^#.#
#.#^#.#
#.#^#.#
#.#^#.#
#.#^#.#
#.#^#.#
#P....#
#######
storey
###C###
#..u..#
### ###
### ###
### ###
### ###
### ###
### ###
#######
#######
)";

TEST(LevelMap, AStairClimbsToTheStoreyAboveThroughAnOpenWell) {
  const LevelMapResult result = parseLevelMap(kTwoStoreys, "maps/two.map");
  ASSERT_TRUE(result.ok()) << result.error.text();
  const LevelMap& map = *result.map;
  EXPECT_EQ(map.storeys, 2);
  EXPECT_EQ(map.rows, 10);
  EXPECT_NEAR(map.storeyHeight, 3.4f, 1e-5);  // the wall and both slabs between the floors
  const LevelMarker* landing = map.marker("landing");
  ASSERT_TRUE(landing);
  EXPECT_EQ(landing->storey, 1);
  EXPECT_EQ(landing->yaw, 90.f);
  EXPECT_NEAR(landing->position.y, 3.4f, 1e-5);
  EXPECT_EQ(map.marker("player_start")->storey, 0);
  const LevelMarker* shut = map.marker("shut_door");  // a doorway of its own letter and name
  ASSERT_TRUE(shut);
  EXPECT_EQ(shut->storey, 1);
  EXPECT_EQ(shut->yaw, 0.f);
  EXPECT_TRUE(map.markersNamed("door").empty());
  EXPECT_EQ(std::count_if(map.boxes.begin(), map.boxes.end(), [](const LevelBox& b) { return b.kind == SurfaceKind::DoorFrame; }), 1);
  // No roof over the well: nothing of either storey covers the stair's cells above its run.
  for (const LevelBox& b : map.boxes) {
    const bool overWell = std::abs(b.center.x - 3.5f) < b.size.x / 2 && b.center.z - b.size.z / 2 < 8 &&
                          b.center.z + b.size.z / 2 > 2;
    if (overWell) EXPECT_LT(b.center.y + b.size.y / 2, 0.01f) << surfaceKindName(b.kind) << " over the well";
  }

  PhysicsWorld world;
  addLevelColliders(world, map, {});
  CapsuleSettings s;
  s.height = 1.8f;
  s.radius = 0.35f;
  CapsuleMover body(world, s, map.marker("player_start")->position + Vec3(0, 0.9f + s.skinWidth, 0));
  const Vec2 waypoints[] = {{3.5f, 8.5f}, {3.5f, 1.5f}, {5.5f, 1.5f}};
  float vy = 0;
  for (const Vec2& w : waypoints) {
    for (int frame = 0; frame < 900; ++frame) {
      const Vec3 p = body.position();
      Vec2 to(w.x - p.x, w.y - p.z);
      if (glm::length(to) < 0.2f) break;
      to = glm::normalize(to) * 3.f / 60.f;
      body.move({to.x, vy / 60.f, to.y});
      vy = body.isGrounded() && vy < 0 ? -0.5f : vy - 9.8f / 60.f;
    }
  }
  EXPECT_NEAR(body.position().x, 5.5f, 0.25f);
  EXPECT_NEAR(body.position().y, 3.4f + 0.9f + s.skinWidth, 0.05f);  // upstairs, on its floor
  EXPECT_TRUE(body.isGrounded());
}

}  // namespace

TEST(LevelMapFile, EveryoneBuildingFromAMapSharesOneReading) {
  LevelMapError error;
  const auto a = sharedLevelMap("test_level", error), b = sharedLevelMap("test_level", error);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_FALSE(sharedLevelMap("no_such_level", error));
  EXPECT_EQ(error.text(), "content/maps/no_such_level.map: no such map");
}
