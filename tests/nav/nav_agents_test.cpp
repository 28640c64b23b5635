/*
 * Walks agents over a test room's navigation mesh in fixed steps of 1/60 s and checks where they
 * end up, how fast they go and what they report about their path. A destination is only a request:
 * the path appears at the next update, and later updates move the agent along it. The tests then
 * disturb that walk with stops, warps, hand moves, other agents and a change of mesh. Positions
 * are compared on the ground plane, mostly with a small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav_agents.h"
#include "nav/test_room.h"

using eng::NavAgent;
using eng::NavAgentParams;
using eng::NavAgents;
using eng::NavPath;
using eng::NavPathStatus;
using eng::Vec3;

namespace {

constexpr float kDt = 1.f / 60;

float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The mesh is built once for the suite, before the first fixture exists, so agents can take it in
// its initializer. Each test gets its own NavAgents, so no agent is left over from another test.
class NavAgentsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { mesh_ = nav_test::roomMesh(); }
  static void TearDownTestSuite() { mesh_.reset(); }

  void run(float seconds) {
    // Adding 0.5 rounds to the nearest whole step: 0.5 s is 30 updates even if the division lands
    // just under 30.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) agents.update(kDt);
  }

  static std::shared_ptr<eng::NavMesh> mesh_;
  NavAgents agents{mesh_};
};
std::shared_ptr<eng::NavMesh> NavAgentsTest::mesh_;

TEST_F(NavAgentsTest, WalksRoundTheWallToItsDestination) {
  NavAgent& a = agents.add({-3, 0, 0});
  ASSERT_TRUE(a.isOnNavMesh());
  ASSERT_TRUE(a.setDestination({3, 0, 0}));
  float fastest = 0;
  for (int i = 0; i < 60 * 8; ++i) {
    const Vec3 before = a.position();
    agents.update(kDt);
    fastest = std::max(fastest, glm::length(a.velocity()));
    // Crossing x = 0 is only possible round an end of the wall.
    if ((before.x < 0) != (a.position().x < 0)) {
      EXPECT_GT(std::abs(a.position().z), 6.f);
    }
  }
  EXPECT_LT(flatDistance(a.position(), {3, 0, 0}), 0.1f);
  EXPECT_LE(fastest, a.params.speed + 1e-3f);
  EXPECT_LT(glm::length(a.velocity()), 0.05f);
  EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);
}

TEST_F(NavAgentsTest, PathIsPendingUntilTheNextUpdate) {
  NavAgent& a = agents.add({-8, 0, -8});
  EXPECT_FALSE(a.hasPath());
  // With no path the distance is 0, and while one is pending it is infinite. Zero alone therefore
  // does not mean arrival; hasPath and pathPending tell the cases apart.
  EXPECT_EQ(a.remainingDistance(), 0);
  ASSERT_TRUE(a.setDestination({-2, 0, -8}));
  EXPECT_TRUE(a.pathPending());
  EXPECT_TRUE(std::isinf(a.remainingDistance()));
  agents.update(kDt);
  EXPECT_FALSE(a.pathPending());
  EXPECT_TRUE(a.hasPath());
  EXPECT_NEAR(a.remainingDistance(), 6, 0.1f);
  EXPECT_NEAR(a.destination().x, -2, 1e-5f);
}

TEST_F(NavAgentsTest, StopsWithinItsStoppingDistance) {
  for (bool braking : {true, false}) {
    // A crowd for each pass, so that the agent already standing at the goal is not in the second
    // one's way.
    NavAgents crowd(mesh_);
    NavAgentParams p;
    p.stoppingDistance = 1.5f;
    p.autoBraking = braking;
    NavAgent& a = crowd.add({-8, 0, -8}, p);
    a.setDestination({-2, 0, -8});
    for (int i = 0; i < 60 * 4; ++i) crowd.update(kDt);
    const float d = flatDistance(a.position(), {-2, 0, -8});
    EXPECT_LE(d, 1.5f + 0.05f) << "braking " << braking;
    // With braking the agent slows down before the 1.5 mark and halts on it. Without, it may
    // overrun, here by up to 1 unit, but must still come to rest.
    EXPECT_GE(d, braking ? 1.4f : 0.5f) << "braking " << braking;
    EXPECT_LT(glm::length(a.velocity()), 0.05f);
    EXPECT_TRUE(a.hasPath());
    EXPECT_LE(a.remainingDistance(), 1.5f + 0.05f);
  }
}

TEST_F(NavAgentsTest, AnUnreachableDestinationLeadsToTheNearestPoint) {
  NavAgent& a = agents.add({-8, 0, -8});
  ASSERT_TRUE(a.setDestination(nav_test::kCrateTop));
  run(10);
  EXPECT_EQ(a.pathStatus(), NavPathStatus::Partial);
  EXPECT_NEAR(a.position().y, 0, 0.2f);
  EXPECT_LT(flatDistance(a.position(), {6, 0, 6}), 3.f);
}

TEST_F(NavAgentsTest, DestinationsOffTheMeshAreRefused) {
  NavAgent& a = agents.add({-8, 0, -8});
  EXPECT_FALSE(a.setDestination({0, 10, 0}));
  EXPECT_FALSE(a.pathPending());
  // An agent placed off the mesh is still added. It takes no destination, and an update leaves its
  // position exactly as given.
  NavAgent& lost = agents.add({40, 0, 40});
  EXPECT_FALSE(lost.isOnNavMesh());
  EXPECT_FALSE(lost.setDestination({-8, 0, -8}));
  agents.update(kDt);
  EXPECT_EQ(lost.position(), Vec3(40, 0, 40));
}

TEST_F(NavAgentsTest, CalculatePathDoesNotMoveTheAgent) {
  NavAgent& a = agents.add({-3, 0, 0});
  NavPath path;
  EXPECT_EQ(a.calculatePath({3, 0, 0}, path), NavPathStatus::Complete);
  // The wall is passed beyond z 6 or -6, so the way is at least twice the length of (3, 6), about
  // 13.4, against 6 straight across.
  EXPECT_GT(path.length(), 13.f);
  EXPECT_EQ(a.calculatePath(nav_test::kCrateTop, path), NavPathStatus::Partial);
  run(0.5f);
  EXPECT_FALSE(a.hasPath());
  EXPECT_LT(flatDistance(a.position(), {-3, 0, 0}), 1e-4f);
}

TEST_F(NavAgentsTest, WarpMovesAtOnceAndDropsThePath) {
  NavAgent& a = agents.add({-8, 0, -8});
  a.setDestination({8, 0, -8});
  run(0.5f);
  ASSERT_TRUE(a.hasPath());
  EXPECT_TRUE(a.warp({5, 0, 5}));
  EXPECT_LT(flatDistance(a.position(), {5, 0, 5}), 1e-4f);
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.velocity(), Vec3(0));
  run(0.5f);
  EXPECT_LT(flatDistance(a.position(), {5, 0, 5}), 1e-4f);

  // A failed warp returns false and changes nothing, so the agent is still at the last good place.
  EXPECT_FALSE(a.warp({40, 0, 40}));  // nowhere near the mesh: stays
  EXPECT_LT(flatDistance(a.position(), {5, 0, 5}), 1e-4f);
}

TEST_F(NavAgentsTest, MovedByHandItKeepsGoingToItsDestination) {
  NavAgent& a = agents.add({-8, 0, -8});
  a.setDestination({-8, 0, 8});
  run(0.5f);
  // Unlike warp, moveTo keeps the destination. The straight line from (8, -8) to (-8, 8) meets the
  // wall at x 0, z 0, so the agent needs a new way round from where it was put.
  ASSERT_TRUE(a.moveTo({8, 0, -8}));
  run(12);
  EXPECT_LT(flatDistance(a.position(), {-8, 0, 8}), 0.1f);
}

TEST_F(NavAgentsTest, TwoAgentsHeadOnDoNotWalkThroughEachOther) {
  NavAgent& a = agents.add({-7, 0, -8});
  NavAgent& b = agents.add({7, 0, -8});
  a.setDestination({7, 0, -8});
  b.setDestination({-7, 0, -8});
  float closest = 100;
  for (int i = 0; i < 60 * 10; ++i) {
    agents.update(kDt);
    closest = std::min(closest, flatDistance(a.position(), b.position()));
  }
  // Bodies touch when the distance equals both radii together; a tenth of that is allowed as
  // overlap while they squeeze past.
  EXPECT_GE(closest, (a.params.radius + b.params.radius) * 0.9f);
  EXPECT_LT(flatDistance(a.position(), {7, 0, -8}), 0.3f);
  EXPECT_LT(flatDistance(b.position(), {-7, 0, -8}), 0.3f);
}

TEST_F(NavAgentsTest, AStandingAgentIsPushedAsideNotWalkedThrough) {
  NavAgent& standing = agents.add({0, 0, -8});
  NavAgent& walker = agents.add({-7, 0, -8});
  walker.setDestination({7, 0, -8});
  float closest = 100;
  for (int i = 0; i < 60 * 8; ++i) {
    agents.update(kDt);
    closest = std::min(closest, flatDistance(standing.position(), walker.position()));
  }
  EXPECT_GE(closest, (standing.params.radius + walker.params.radius) * 0.9f);
  EXPECT_LT(flatDistance(walker.position(), {7, 0, -8}), 0.3f);
}

TEST_F(NavAgentsTest, OverlappingAgentsPartEvenlyAwayFromEachOther) {
  // Two standing figures put 0.2 apart (a teleport, a spawn point): each steps back from the other.
  NavAgent& left = agents.add({-0.1f, 0, -8});
  NavAgent& right = agents.add({0.1f, 0, -8});
  run(0.5f);
  const float reach = left.params.radius + right.params.radius;
  EXPECT_GE(flatDistance(left.position(), right.position()), reach * 0.95f);
  EXPECT_LT(left.position().x, -0.1f - 0.1f) << "the left one moved left";
  EXPECT_GT(right.position().x, 0.1f + 0.1f) << "the right one moved right";
  // They start mirrored about x 0, so equal steps apart keep the sum of their x at 0. If just one
  // gave way, the sum would drift.
  EXPECT_NEAR(left.position().x + right.position().x, 0, 0.05f) << "each gave way by half";
  EXPECT_NEAR(left.position().z, -8, 0.05f);
}

TEST_F(NavAgentsTest, StoppedAndDisabledAgentsStandStill) {
  NavAgent& a = agents.add({-8, 0, -8});
  a.setDestination({8, 0, -8});
  run(1);
  ASSERT_GT(glm::length(a.velocity()), 1.f);

  a.setStopped(true);
  // Gives the agent time to slow down; the exact comparison further on starts from rest.
  run(1);
  EXPECT_LT(glm::length(a.velocity()), 1e-3f);
  const Vec3 stoppedAt = a.position();
  run(0.5f);
  EXPECT_EQ(a.position(), stoppedAt);
  EXPECT_TRUE(a.hasPath());  // a stopped agent keeps its path...
  a.setStopped(false);
  run(0.5f);
  EXPECT_GT(a.position().x, stoppedAt.x + 0.5f);  // ...and walks on when released

  // Disabling goes further than stopping: the path is dropped, and after enabling a new
  // destination has to be set.
  a.setEnabled(false);
  const Vec3 disabledAt = a.position();
  run(1);
  EXPECT_EQ(a.position(), disabledAt);
  EXPECT_FALSE(a.hasPath());
  EXPECT_FALSE(a.setDestination({8, 0, -8}));

  a.setEnabled(true);
  EXPECT_TRUE(a.setDestination({8, 0, -8}));
  run(6);
  EXPECT_LT(flatDistance(a.position(), {8, 0, -8}), 0.1f);
}

TEST_F(NavAgentsTest, TurnsTowardsItsMotionAtItsAngularSpeed) {
  NavAgentParams p;
  p.angularSpeed = 90;
  NavAgent& a = agents.add({-8, 0, -8}, p);  // faces +z
  a.setDestination({8, 0, -8});              // walks +x
  run(0.5f);
  const float turned = eng::angleBetween(a.rotation() * eng::kForward, eng::kForward);
  EXPECT_GT(turned, 20.f);
  // Half a second at 90 degrees a second allows at most 45, plus 1 for slack. After 2 s in all,
  // the quarter turn to +x is done.
  EXPECT_LE(turned, 45.f + 1.f);
  run(1.5f);
  EXPECT_NEAR(eng::angleBetween(a.rotation() * eng::kForward, eng::kRight), 0, 1.f);
}

TEST_F(NavAgentsTest, RemovedAgentsAreNoLongerObstacles) {
  NavAgent& blocker = agents.add({0, 0, -8});
  agents.remove(blocker);
  EXPECT_EQ(agents.size(), 0u);
  NavAgent& walker = agents.add({-7, 0, -8});
  walker.setDestination({7, 0, -8});
  run(6);
  // The walk runs along z -8, so a sidestep round a blocker still counted at x 0 would show up in
  // z.
  EXPECT_LT(std::abs(walker.position().z + 8), 0.05f);  // a straight walk, nothing to avoid
}

TEST_F(NavAgentsTest, ANewMeshDropsPathsAndKeepsPositions) {
  NavAgent& a = agents.add({-8, 0, -8});
  a.setDestination({8, 0, -8});
  run(0.5f);
  const Vec3 at = a.position();
  agents.setMesh(nav_test::roomMesh());
  EXPECT_FALSE(a.hasPath());
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_LT(flatDistance(a.position(), at), 1e-3f);
  // A null mesh is allowed: the agent stays in the crowd but is off the mesh and refuses
  // destinations.
  agents.setMesh(nullptr);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_FALSE(a.setDestination({8, 0, -8}));
  agents.update(kDt);  // nothing to walk on: nothing happens
}

}  // namespace
