/*
 * Checks NavMeshAgent and the Navigation service together inside a real World. The fixture builds
 * the test room's mesh first, then a test spawns an agent, gives it a destination and advances
 * game time, and reads the result back from the object's transform and the agent's path state.
 * Position has two owners here: the agent moves its object, but an object moved by hand takes the
 * agent with it, and much of the suite guards that exchange. The rest covers mesh queries, loss of
 * the mesh, and loading from scene text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/scene/scene_loader.h"
#include "nav/test_room.h"

using namespace eng;

namespace {

float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavMeshAgentTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp skips the test body, so no test runs without a mesh.
  void SetUp() override { ASSERT_TRUE(world.service<Navigation>().buildMesh(nav_test::roomGeometry())); }

  // The position is set before the component is added, so the agent starts on the mesh at that
  // spot and not at the object's default position.
  NavMeshAgent& spawn(const Vec3& at, const char* name = "Enemy") {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(at);
    return o.addComponent<NavMeshAgent>();
  }

  World world;
};

TEST_F(NavMeshAgentTest, MovesItsObjectAndTurnsItTowardsTheMotion) {
  NavMeshAgent& agent = spawn({-8, 0, -8});
  agent.speed = 4;
  // The line z = -8 passes beyond the wall's end at z = -6, so this walk is a straight 16 m with
  // no turns.
  ASSERT_TRUE(agent.setDestination({8, 0, -8}));
  world.advance(1);
  const Transform& t = agent.transform();
  EXPECT_GT(t.position().x, -8 + 2.f);
  EXPECT_NEAR(glm::length(agent.velocity()), 4, 0.05f);  // the field reached the agent
  EXPECT_NEAR(angleBetween(t.forward(), kRight), 0, 2.f);
  // Five seconds in all at 4 m/s allow 20 m for the 16 m walk, which leaves time for speeding up
  // and braking.
  world.advance(4);
  EXPECT_LT(flatDistance(t.position(), {8, 0, -8}), 0.1f);
  EXPECT_FALSE(agent.pathPending());
  // Arriving does not clear the path; hasPath stays true at the destination.
  EXPECT_TRUE(agent.hasPath());
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
}

TEST_F(NavMeshAgentTest, AFreshAgentTurnsAtAHundredAndTwentyDegreesASecond) {
  NavMeshAgent& agent = spawn({-8, 0, -8});  // faces +z; its walk is +x
  ASSERT_TRUE(agent.setDestination({8, 0, -8}));
  world.advance(0.25);
  // 120 degrees a second for 0.25 s gives 30 degrees. The tolerance of 6 degrees equals 0.05 s of
  // turning.
  EXPECT_NEAR(angleBetween(agent.transform().forward(), kForward), 30, 6);
  world.advance(0.6);
  // After 0.85 s the agent could have turned 102 degrees, so the 90 degrees from +z to +x are
  // finished.
  EXPECT_NEAR(angleBetween(agent.transform().forward(), kRight), 0, 1);
  EXPECT_NEAR(glm::length(agent.velocity()), 3.5f, 0.05f) << "at its default speed";
}

TEST_F(NavMeshAgentTest, StandsStillWhileGameTimeIsStopped) {
  NavMeshAgent& agent = spawn({-8, 0, -8});
  agent.setDestination({8, 0, -8});
  world.advance(0.5);
  const Vec3 at = agent.transform().position();
  // A time scale of 0 must freeze the agent completely, hence the exact comparison of positions
  // below. The destination is not set again afterwards, so the path has to survive the stop.
  world.time().setTimeScale(0);
  world.advance(1);
  EXPECT_EQ(agent.transform().position(), at);
  world.time().setTimeScale(1);
  world.advance(0.5);
  EXPECT_GT(agent.transform().position().x, at.x + 0.5f);
}

TEST_F(NavMeshAgentTest, AnObjectMovedByHandTakesItsAgentAlong) {
  NavMeshAgent& agent = spawn({-8, 0, -8});
  agent.setDestination({-8, 0, 8});
  world.advance(0.5);
  // The new spot is on the other side of the wall, so the old route no longer fits and the agent
  // must find its way round from here.
  agent.transform().setPosition({8, 0, 0});
  world.advance(0.1);
  // At the default 3.5 m/s the agent covers at most 0.35 m in 0.1 s, so x stays above 7 unless the
  // object was pulled back to the old side.
  EXPECT_GT(agent.transform().position().x, 7.f);  // not snapped back
  world.advance(8);
  EXPECT_LT(flatDistance(agent.transform().position(), {-8, 0, 8}), 0.1f);
}

// Without a destination the agent must not write its own position or heading over what other code
// gave the object.
TEST_F(NavMeshAgentTest, AStandingAgentLeavesItsObjectAlone) {
  NavMeshAgent& agent = spawn({-8, 0, -8});
  world.advance(0.1);
  const Quat turned = eulerToQuat({0, 135, 0});
  agent.transform().setRotation(turned);
  world.advance(0.5);
  EXPECT_LT(angleBetween(agent.transform().rotation(), turned), 0.01f);
  EXPECT_EQ(agent.transform().position(), Vec3(-8, 0, -8));
}

TEST_F(NavMeshAgentTest, WarpPlacesTheObjectAtOnce) {
  NavMeshAgent& agent = spawn({-8, 0, -8});
  agent.setDestination({8, 0, -8});
  world.advance(0.5);
  ASSERT_TRUE(agent.warp({5, 0, 5}));
  // Read with no advance in between: warp moves the object itself and does not wait for the next
  // update.
  EXPECT_LT(flatDistance(agent.transform().position(), {5, 0, 5}), 1e-4f);
  EXPECT_FALSE(agent.hasPath());
  // The point lies outside the 20 x 20 m room. A refused warp returns false and leaves the object
  // where it was.
  EXPECT_FALSE(agent.warp({40, 0, 40}));
  EXPECT_LT(flatDistance(agent.transform().position(), {5, 0, 5}), 1e-4f);
}

TEST_F(NavMeshAgentTest, DisablingStopsTheAgentAndEnablingPlacesItWhereItsObjectIs) {
  NavMeshAgent& agent = spawn({-8, 0, -8});
  agent.setDestination({8, 0, -8});
  world.advance(0.5);
  agent.setEnabled(false);
  const Vec3 at = agent.transform().position();
  world.advance(1);
  EXPECT_EQ(agent.transform().position(), at);
  EXPECT_FALSE(agent.setDestination({8, 0, -8}));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.velocity(), Vec3(0));

  // Moved while disabled, so enabling has to read the position from the object again. The old path
  // is dropped, not resumed.
  agent.transform().setPosition({-5, 0, 5});
  agent.setEnabled(true);
  EXPECT_FALSE(agent.hasPath());
  ASSERT_TRUE(agent.setDestination({-5, 0, 8}));
  world.advance(2);
  EXPECT_LT(flatDistance(agent.transform().position(), {-5, 0, 8}), 0.1f);
}

TEST_F(NavMeshAgentTest, SettingsMadeBeforeTheAgentWakesAreKept) {
  SceneObject& o = world.createObject("Sleeper");
  o.setActive(false);
  o.transform().setPosition({-8, 0, -8});
  NavMeshAgent& agent = o.addComponent<NavMeshAgent>();
  // Set while the object is inactive and the agent is not on the mesh, so the component must
  // remember the flag until it wakes.
  agent.setStopped(true);
  EXPECT_FALSE(agent.setDestination({8, 0, -8}));  // no agent on an inactive object
  EXPECT_FALSE(agent.isOnNavMesh());
  o.setActive(true);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.isStopped());
  // A stopped agent still keeps its destination: it stands for the next second, then walks once
  // setStopped(false) is called, with no second request.
  agent.setDestination({8, 0, -8});
  world.advance(1);
  EXPECT_EQ(o.transform().position(), Vec3(-8, 0, -8));
  agent.setStopped(false);
  world.advance(1);
  EXPECT_GT(o.transform().position().x, -7.f);
}

TEST_F(NavMeshAgentTest, TheServiceAnswersMeshQueries) {
  Navigation& nav = world.service<Navigation>();
  NavPath path;
  EXPECT_EQ(nav.calculatePath({-8, 0, -8}, nav_test::kCrateTop, path), NavPathStatus::Partial);
  EXPECT_TRUE(nav.samplePosition({-5, 1, -5}, 2));
  NavMeshAgent& agent = spawn({-3, 0, 0});
  EXPECT_TRUE(agent.calculatePath({3, 0, 0}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  // calculatePath only answers the question; it does not give the agent a path to follow.
  EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavMeshAgentTest, TheMeshGoesWithItsScene) {
  NavMeshAgent& agent = spawn({-8, 0, -8});
  Navigation& nav = world.service<Navigation>();
  // Called while the agent is still alive, so the agent has to cope with a mesh that vanishes
  // under it.
  nav.sceneUnloading();
  EXPECT_FALSE(nav.mesh());
  EXPECT_FALSE(nav.samplePosition({-5, 0, -5}, 2));
  NavPath path;
  EXPECT_EQ(nav.calculatePath({-8, 0, -8}, {8, 0, -8}, path), NavPathStatus::Invalid);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.setDestination({8, 0, -8}));
  world.advance(0.2);  // agents without a mesh just stand
}

TEST_F(NavMeshAgentTest, AFailedBuildIsLoggedAndLeavesNoMesh) {
  LogCapture log;
  Navigation& nav = world.service<Navigation>();
  // SetUp has already built a good mesh. A failed build does not keep that one: the service ends
  // up with none.
  EXPECT_FALSE(nav.buildMesh(NavGeometry{}));
  EXPECT_FALSE(nav.mesh());
  EXPECT_TRUE(log.contains(LogLevel::Error, "navigation mesh"));
}

TEST_F(NavMeshAgentTest, DestroyedAgentsLeaveTheCrowd) {
  NavMeshAgent& agent = spawn({0, 0, -8});
  world.advance(0.1);
  // Both counts are read after an advance, so the test does not rely on the number changing at the
  // moment of destroy.
  EXPECT_EQ(world.service<Navigation>().agents().size(), 1u);
  world.destroy(agent.object());
  world.advance(0.1);
  EXPECT_EQ(world.service<Navigation>().agents().size(), 0u);
}

TEST_F(NavMeshAgentTest, FieldsComeFromTheSceneFile) {
  std::string error;
  auto doc = parseSceneText(R"({"objects": [{"name": "Doctor", "position": [-8, 0, -8],
      "components": [{"type": "NavMeshAgent", "speed": 3, "angularSpeed": 200, "acceleration": 12,
                      "stoppingDistance": 1.5, "autoBraking": false, "radius": 0.4, "height": 1.8}]}]})",
                            "doctor.json", error);
  ASSERT_TRUE(doc) << error;
  const SceneBuildReport report = buildScene(world, doc);
  // The message is evaluated only when the check fails, so front() is not called on an empty error
  // list.
  ASSERT_TRUE(report.ok()) << report.errors.front();
  auto* agent = world.find("Doctor")->getComponent<NavMeshAgent>();
  ASSERT_TRUE(agent);
  EXPECT_EQ(agent->speed, 3);
  EXPECT_EQ(agent->angularSpeed, 200);
  EXPECT_EQ(agent->acceleration, 12);
  EXPECT_EQ(agent->stoppingDistance, 1.5f);
  EXPECT_FALSE(agent->autoBraking);
  // Compared exactly: 0.4 has no exact float form, so the loader must round it to the same float
  // as the literal.
  EXPECT_EQ(agent->radius, 0.4f);
  EXPECT_EQ(agent->height, 1.8f);
}

}  // namespace
