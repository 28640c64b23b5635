/*
 * Checks that an obstacle in a doorway cuts the navigation mesh there and that disabling it joins
 * the two sides again. The fixture's world owns the Navigation service; tests build a two-room
 * mesh in it, place obstacles and then ask for a path or let an agent walk. Mesh and obstacle may
 * come in either order.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/navigation.h"

using namespace eng;

namespace {

// Two rooms side by side, joined only by a doorway at z = 0 in the wall along x = 0.
NavGeometry twoRooms() {
  NavGeometry g;
  g.addBox({0, -0.1f, 0}, {16, 0.2f, 10});
  g.addBox({0, 1.5f, -3}, {1, 3, 4});  // wall from z -5 to -1
  g.addBox({0, 1.5f, 3}, {1, 3, 4});   // wall from z 1 to 5
  g.addGate({0, 1.1f, 0}, {1, 2.2f, 2});
  return g;
}

NavMeshSettings fine() {
  NavMeshSettings s;
  // An agent radius of 0.3 takes 0.3 from each side of the 2 wide doorway, leaving 1.4 to walk
  // through.
  s.cellSize = 0.1f;
  s.agentRadius = 0.3f;
  return s;
}

const Vec3 kWest{-5, 0, 0}, kEast{5, 0, 0};

struct Gate : ::testing::Test {
  LogCapture log;
  World world;
  Navigation& nav = world.service<Navigation>();
  NavPath path;

  NavPathStatus westToEast() { return nav.calculatePath(kWest, kEast, path); }
  NavMeshObstacle& door(Vec3 at = {0, 0, 0}) {
    SceneObject& o = world.createObject("DoorFrame");
    o.transform().setPosition(at);
    auto& obstacle = o.addComponent<NavMeshObstacle>();
    obstacle.center = {0, 1.1f, 0};
    // Much narrower than the opening: z -0.3 to 0.3 leaves 0.7 on each side, more than a 0.6 wide
    // walker needs. A Partial path therefore shows that the whole doorway shuts, not just the
    // obstacle's own footprint.
    obstacle.size = {0.6f, 2.2f, 0.6f};
    return obstacle;
  }
};

TEST_F(Gate, AShutDoorwayIsAWallUntilItOpens) {
  ASSERT_TRUE(nav.buildMesh(twoRooms(), fine()));
  EXPECT_EQ(westToEast(), NavPathStatus::Complete);
  NavMeshObstacle& obstacle = door();
  EXPECT_EQ(westToEast(), NavPathStatus::Partial);
  // A path that stops short ends on this side of the wall.
  EXPECT_LT(path.corners.back().x, 0.5f);
  obstacle.setEnabled(false);
  EXPECT_EQ(westToEast(), NavPathStatus::Complete);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(Gate, AWalkerHeadingThroughStopsAtTheShutDoorAndGoesOnWhenItOpens) {
  ASSERT_TRUE(nav.buildMesh(twoRooms(), fine()));
  SceneObject& walker = world.createObject("Walker");
  walker.transform().setPosition(kWest);
  auto& agent = walker.addComponent<NavMeshAgent>();
  agent.setDestination(kEast);
  // Lets the walker set off on a complete path first, so the door shuts on a route already in use.
  // No new destination is given afterwards.
  world.advance(0.3);
  NavMeshObstacle& obstacle = door();
  world.advance(6);
  EXPECT_LT(walker.transform().position().x, 0.f);
  obstacle.setEnabled(false);
  world.advance(6);
  EXPECT_GT(walker.transform().position().x, 4.5f);
}

TEST_F(Gate, ADoorShutBeforeTheMeshArrivesHoldsOnceItDoes) {
  door();
  ASSERT_TRUE(nav.buildMesh(twoRooms(), fine()));
  EXPECT_EQ(westToEast(), NavPathStatus::Partial);
}

TEST_F(Gate, AnObstacleAwayFromAnyDoorwayShutsNothingAndSaysSo) {
  ASSERT_TRUE(nav.buildMesh(twoRooms(), fine()));
  door({-5, 0, 3});
  EXPECT_EQ(westToEast(), NavPathStatus::Complete);
  EXPECT_EQ(log.count("no doorway of the navigation mesh"), 1);
}

}  // namespace
