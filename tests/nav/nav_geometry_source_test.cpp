/*
 * Checks that walkable geometry can be gathered from two sources, a level map and the colliders of
 * a world, by building a nav mesh from each result and asking for paths. The tests look at the raw
 * triangles first and then at the mesh, so a failure shows whether gathering or building went
 * wrong.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/nav/nav_geometry_source.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/level_geometry.h"
#include "engine/physics/physics.h"

using namespace eng;

namespace {

Bounds boundsOf(const NavGeometry& g) {
  // Starts inside out so that the first vertex sets both corners. Geometry without vertices
  // returns these inverted bounds.
  Bounds b{Vec3(1e9f), Vec3(-1e9f)};
  for (const Vec3& v : g.vertices) {
    b.min = glm::min(b.min, v);
    b.max = glm::max(b.max, v);
  }
  return b;
}

TEST(NavGeometrySource, ALevelMapIsWalkableUpItsStepAndRamp) {
  const LevelMapResult loaded = loadLevelMap("test_level");
  ASSERT_TRUE(loaded.ok()) << loaded.error.text();
  const LevelMap& map = *loaded.map;
  NavGeometry g;
  addLevelMap(g, map);
  EXPECT_LE(boundsOf(g).max.y, map.wallHeight + 1e-4f);  // no roof

  // The map's doorways are one metre wide: a slimmer agent on a finer grid fits through.
  NavMeshSettings slim;
  // A radius of 0.3 on both sides leaves 0.4 m of a one metre doorway, which is four cells of 0.1;
  // a coarser grid could lose the gap.
  slim.cellSize = 0.1f;
  slim.agentRadius = 0.3f;
  std::string error;
  auto mesh = NavMesh::build(g, slim, error);
  ASSERT_TRUE(mesh) << error;
  const Vec3 start = map.marker("player_start")->position;
  NavPath path;
  for (const char* place : {"exit", "enemy_spawn", "lamp"})
    EXPECT_EQ(mesh->findPath(start, map.marker(place)->position, path), NavPathStatus::Complete) << place;
  // The stage one step up, and the platform 1 m up at the top of the ramp.
  for (const Vec3 up : {Vec3(13.5f, 0.25f, 5.5f), Vec3(11.5f, 1, 12.5f)}) {
    EXPECT_EQ(mesh->findPath(start, up, path), NavPathStatus::Complete) << up.x << " " << up.z;
    // The end height is checked too, since a path that stopped on the floor below would have the
    // right x and z but not the right y.
    EXPECT_NEAR(path.corners.back().y, up.y, 0.2f);
  }
}

TEST(NavGeometrySource, SolidCollidersOnTheLevelLayersMakeTheGround) {
  World world;
  const int level = Physics::layerIndex("NavLevel"), other = Physics::layerIndex("NavOther");
  // Returns the collider so that a caller can still change it, as the trigger and the wall do.
  auto box = [&](const Vec3& at, const Vec3& size, int layer) -> BoxCollider& {
    SceneObject& o = world.createObject("Box");
    o.setLayer(layer);
    o.transform().setPosition(at);
    BoxCollider& b = o.addComponent<BoxCollider>();
    b.size = size;
    return b;
  };
  box({0, -0.1f, 0}, {20, 0.2f, 20}, level);
  BoxCollider& wall = box({0, 1.5f, 0}, {1, 3, 1}, level);
  // The size is 1 x 3 x 1, so the 12 metre length exists only in the transform. Ignoring the scale
  // would leave a short post and a much shorter path below.
  wall.transform().setLocalScale({0.2f, 1, 12});  // a wall from z -6 to 6
  box({5, 1, 5}, {2, 2, 2}, level).isTrigger = true;
  // This box, the trigger, the inactive object and the character each fail for a different reason,
  // so the triangle count catches any one of them slipping in.
  box({-5, 1, 5}, {2, 2, 2}, other);
  SceneObject& inactive = world.createObject("Stored");
  inactive.setLayer(level);
  inactive.addComponent<BoxCollider>();
  inactive.setActive(false);
  SceneObject& walker = world.createObject("Walker");
  walker.setLayer(level);
  walker.transform().setPosition({5, 1, -5});
  walker.addComponent<CharacterController>();
  SceneObject& barrel = world.createObject("Barrel");
  barrel.setLayer(level);
  barrel.transform().setPosition({-5, 0.5f, -5});
  barrel.addComponent<SphereCollider>().radius = 0.5f;
  world.advance(0.05);

  const NavGeometry g = collectNavGeometry(world, layerBit(level));
  // A box has 12 triangles, and the sphere also counts as a box, which gives 36.
  EXPECT_EQ(g.triangleCount(), 3u * 12u);  // floor, wall, barrel's box
  const Bounds b = boundsOf(g);
  EXPECT_NEAR(b.min.z, -10, 1e-4f);
  // The wall is centred at 1.5 and is 3 high, so its top is at 3.
  EXPECT_NEAR(b.max.y, 3, 1e-4f);

  std::string error;
  auto mesh = NavMesh::build(g, {}, error);
  ASSERT_TRUE(mesh) << error;
  NavPath path;
  ASSERT_EQ(mesh->findPath({-3, 0, 0}, {3, 0, 0}, path), NavPathStatus::Complete);
  EXPECT_GT(path.length(), 13.f);  // round the scaled wall
  // The barrel's box reaches 0.5 from its centre, so a search of 0.3 cannot find the free floor
  // beside it.
  EXPECT_FALSE(mesh->samplePosition({-5, 0, -5}, 0.3f));  // under the barrel
  EXPECT_TRUE(mesh->samplePosition({5, 0, 5}, 0.3f));     // the trigger is no obstacle
}

}  // namespace
