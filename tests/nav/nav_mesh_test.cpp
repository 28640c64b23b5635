/*
 * Checks NavMesh directly, without a world or agents: path finding, nearest-point sampling and
 * raycasts on the test room, then the building of meshes itself. The query tests share one mesh
 * built for the whole suite, while the build tests make their own so they can vary geometry,
 * settings and thread count. Expected numbers follow from the room's measurements, with margins
 * because the mesh's border keeps a distance from walls.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "nav/test_room.h"

using eng::NavMesh;
using eng::NavPath;
using eng::NavPathStatus;
using eng::Vec2;
using eng::Vec3;

namespace {

// The mesh is built once and shared by the tests of this suite, so a test must only query it; a
// change would carry over into the next one.
class NavMeshTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { mesh_ = nav_test::roomMesh(); }
  static void TearDownTestSuite() { mesh_.reset(); }
  static std::shared_ptr<NavMesh> mesh_;
};
std::shared_ptr<NavMesh> NavMeshTest::mesh_;

TEST_F(NavMeshTest, PathGoesRoundTheWall) {
  NavPath path;
  ASSERT_EQ(mesh_->findPath({-3, 0, 0}, {3, 0, 0}, path), NavPathStatus::Complete);
  // A detour needs at least a start, one turning point and an end.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, -3, 0.05f);
  EXPECT_NEAR(path.corners.back().x, 3, 0.05f);
  EXPECT_NEAR(path.corners.back().z, 0, 0.05f);
  // Round an end of the wall (z = ±6) and keep the agent's radius off it.
  bool rounded = false;
  for (const Vec3& c : path.corners) rounded |= std::abs(c.z) > 6.2f && std::abs(c.x) < 1;
  EXPECT_TRUE(rounded);
  // By way of a single point (0, z) the route is 2 * sqrt(9 + z * z) long: 13.4 at the wall's end,
  // z = 6, and 15 at about z = 6.9. The bounds therefore reject both a path through the wall and a
  // wide detour.
  EXPECT_GT(path.length(), 13.f);
  EXPECT_LT(path.length(), 15.f);
}

TEST_F(NavMeshTest, StraightLineWhereNothingIsInTheWay) {
  NavPath path;
  ASSERT_EQ(mesh_->findPath({-8, 0, -8}, {-2, 0, -8}, path), NavPathStatus::Complete);
  // Start and end only: borders between mesh polygons along the way must not show up as corners.
  EXPECT_EQ(path.corners.size(), 2u);
  EXPECT_NEAR(path.length(), 6, 0.05f);
}

TEST_F(NavMeshTest, ThePathStatusTellsReachableFromUnreachable) {
  struct Case {
    const char* what;
    Vec3 to;
    NavPathStatus status;
  };
  // Height separates two of these cases: 0.9 m above the floor still finds the floor, 10 m does
  // not. The crate top has a mesh of its own but no link to the floor, hence Partial.
  const Case cases[] = {
      {"a point on the floor", {5, 0, -5}, NavPathStatus::Complete},
      {"a point at body height above the floor", {5, 0.9f, -5}, NavPathStatus::Complete},
      {"the top of the crate", nav_test::kCrateTop, NavPathStatus::Partial},
      {"a point in the air", {0, 10, 0}, NavPathStatus::Invalid},
      {"a point outside the room", {40, 0, 40}, NavPathStatus::Invalid},
  };
  for (const Case& c : cases) {
    NavPath path;
    EXPECT_EQ(mesh_->findPath({-8, 0, -8}, c.to, path), c.status) << c.what;
    EXPECT_EQ(path.status, c.status) << c.what;
    // Corners are empty exactly when the path is Invalid; a Partial path still has corners to
    // walk.
    EXPECT_EQ(path.corners.empty(), c.status == NavPathStatus::Invalid) << c.what;
  }
}

TEST_F(NavMeshTest, PartialPathEndsBesideTheCrate) {
  NavPath path;
  ASSERT_EQ(mesh_->findPath({-8, 0, -8}, nav_test::kCrateTop, path), NavPathStatus::Partial);
  const Vec3 end = path.corners.back();
  EXPECT_NEAR(end.y, 0, 0.2f);  // on the floor, not on the crate
  // The crate is 3 m wide, so its corners are 2.1 m from its centre. A limit of 3 leaves room for
  // the agent's radius beside it.
  EXPECT_LT(glm::distance(Vec2(end.x, end.z), Vec2(6, 6)), 3.f);
}

TEST_F(NavMeshTest, FromOffTheMeshThereIsNoPath) {
  NavPath path;
  // Stale content, to prove that a failed search empties the path it was given.
  path.corners.push_back({1, 2, 3});
  EXPECT_EQ(mesh_->findPath({0, 10, 0}, {5, 0, -5}, path), NavPathStatus::Invalid);
  EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinReach) {
  const auto onFloor = mesh_->samplePosition({-5, 1, -5}, 2);
  ASSERT_TRUE(onFloor);
  EXPECT_NEAR(onFloor->x, -5, 0.05f);
  EXPECT_NEAR(onFloor->y, 0, 0.2f);
  EXPECT_NEAR(onFloor->z, -5, 0.05f);

  // Next to the wall the nearest walkable point is a radius away from it.
  const auto besideWall = mesh_->samplePosition({0, 0, 0}, 1.5f);
  ASSERT_TRUE(besideWall);
  // The query point is inside the wall, whose face is at x = 0.1, so the answer keeps more than
  // 0.2 m from that face on either side.
  EXPECT_GT(std::abs(besideWall->x), 0.3f);

  EXPECT_FALSE(mesh_->samplePosition({0, 10, 0}, 2));      // too high
  EXPECT_FALSE(mesh_->samplePosition({15, 0, 15}, 2));     // outside the room
  EXPECT_FALSE(mesh_->samplePosition({-5, 0, -5}, 0));     // no reach at all
}

TEST_F(NavMeshTest, RaycastStopsAtTheWall) {
  const auto blocked = mesh_->raycast({-3, 0, 0}, {3, 0, 0});
  EXPECT_TRUE(blocked.hit);
  // The ray stops at the border of the mesh, not at the wall's face at x = -0.1. The tolerance
  // reaches only to -0.25, so a hit on the face itself would fail.
  EXPECT_NEAR(blocked.point.x, -0.5f, 0.25f);
  EXPECT_NEAR(blocked.distance, 2.5f, 0.25f);
  EXPECT_NEAR(blocked.normal.x, -1, 0.1f);

  const auto clear = mesh_->raycast({-3, 0, -8}, {3, 0, -8});
  EXPECT_FALSE(clear.hit);
  // Without a hit, distance is the full length of the ray, here 6.
  EXPECT_NEAR(clear.distance, 6, 0.05f);
}

TEST(NavMeshBuild, BadGeometryIsReportedNotBuilt) {
  struct Case {
    const char* what;
    eng::NavGeometry geometry;
  };
  eng::NavGeometry broken;
  broken.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Three vertices allow the indices 0 to 2, so 7 must be caught before it is used to read a
  // vertex.
  broken.indices = {0, 1, 7};
  eng::NavGeometry pillar;  // too narrow to stand on, and nothing else
  pillar.addBox({0, 1, 0}, {0.3f, 2, 0.3f});
  const Case cases[] = {{"no triangles", {}}, {"an index past the vertices", broken}, {"no walkable ground", pillar}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(NavMesh::build(c.geometry, {}, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  eng::NavMeshSettings flat;
  // The geometry is good here, so only the cell size can cause the refusal, and the message has to
  // say so.
  flat.cellSize = 0;
  EXPECT_FALSE(NavMesh::build(nav_test::roomGeometry(), flat, error));
  EXPECT_NE(error.find("cell size"), std::string::npos);
}

TEST(NavMeshBuild, EitherPartitionFindsTheWayRoundTheWall) {
  for (auto partition : {eng::NavMeshSettings::Partition::Watershed, eng::NavMeshSettings::Partition::Monotone}) {
    eng::NavMeshSettings settings;
    settings.partition = partition;
    std::string error;
    auto mesh = NavMesh::build(nav_test::roomGeometry(), settings, error);
    ASSERT_TRUE(mesh) << error;
    NavPath path;
    EXPECT_EQ(mesh->findPath({-3, 0, 0}, {3, 0, 0}, path), NavPathStatus::Complete);
    // The two partitions may cut the floor into different polygons, so the test compares
    // reachability and length, not corners.
    EXPECT_LT(path.length(), 15.f);
    EXPECT_EQ(mesh->findPath({-8, 0, -8}, nav_test::kCrateTop, path), NavPathStatus::Partial);
  }
}

TEST(NavMeshBuild, WorkerThreadsBuildTheSameMesh) {
  const eng::NavGeometry geometry = nav_test::roomGeometry();
  eng::NavMeshSettings small;
  small.tileSize = 32;  // several tiles, so the threads share work
  std::string error;
  auto here = NavMesh::build(geometry, small, error);
  ASSERT_TRUE(here) << error;
  auto onWorker = std::async(std::launch::async, [&] {
    // The worker gets its own error string, so it does not share the one in the test's thread.
    // Geometry and settings are captured by reference and stay alive because get() waits for the
    // result.
    std::string e;
    return NavMesh::build(geometry, small, e, 3);
  });
  auto there = onWorker.get();
  ASSERT_TRUE(there);
  EXPECT_EQ(there->polygonCount(), here->polygonCount());
  NavPath a, b;
  EXPECT_EQ(there->findPath({-3, 0, 0}, {3, 0, 0}, a), NavPathStatus::Complete);
  here->findPath({-3, 0, 0}, {3, 0, 0}, b);
  EXPECT_NEAR(a.length(), b.length(), 1e-4f);
}

}  // namespace

// A floor the size of a country would need more cells than an int counts: refused at once,
// rather than counting tile bits for ever.
TEST(NavMeshLimits, ALevelTooLargeToNavigateIsRefused) {
  using namespace eng;
  // At 0.1 m a cell, the first side gives 8e7 cells, which fits a 32-bit int, but their square,
  // 6.4e15, does not. With 1e30 even the count along one side overflows.
  for (float side : {8000.f * 1000, 1e8f, 1e30f}) {
    NavGeometry g;
    g.addBox({0, -0.1f, 0}, {side, 0.2f, side});
    NavMeshSettings s;
    s.cellSize = 0.1f;
    std::string error;
    EXPECT_FALSE(NavMesh::build(g, s, error)) << side;
    EXPECT_NE(error.find("navigation mesh: the level"), std::string::npos) << error;
  }
}
