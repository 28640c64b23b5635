/*
 * Records the hooks that components receive and compares the exact order as objects are created,
 * switched, stepped and destroyed. Probe components append to one shared list, which tests clear
 * between phases so that each comparison covers a single phase. Other tests cover lookups, scene
 * switches and transform poses, where the returned objects or values matter rather than the hooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

using namespace eng;

namespace {
// Global, so entries from an earlier test stay until SetUp clears them.
std::vector<std::string> gCalls;

struct Probe : Component {
  std::string id;
  explicit Probe(std::string i) : id(std::move(i)) {}
  void onCreate() override { gCalls.push_back(id + ".create"); }
  void onEnable() override { gCalls.push_back(id + ".enable"); }
  void onStart() override { gCalls.push_back(id + ".start"); }
  void onFrame() override { gCalls.push_back(id + ".frame"); }
  void onDisable() override { gCalls.push_back(id + ".disable"); }
  void onDestroy() override { gCalls.push_back(id + ".destroy"); }
};

// Has no hooks, so lookups can be tested without touching the call list.
struct Quiet : Component {};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls.clear(); }
  World world;
};
}  // namespace

TEST_F(LifecycleTest, SceneBatchWakesParentsFirstAndStartsOnceBeforeTheFirstFrame) {
  world.beginBatch();
  SceneObject& parent = world.createObject("parent");
  SceneObject& child = world.createObject("child", &parent.transform());
  child.addComponent<Probe>("c");
  parent.addComponent<Probe>("p");
  EXPECT_TRUE(gCalls.empty()) << "nothing wakes before the batch closes";
  world.endBatch();
  // The child got its component first, yet the parent wakes first: hierarchy decides, not the
  // order of adding. Each object gets both create and enable before the next one begins.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"p.create", "p.enable", "c.create", "c.enable"}));
  gCalls.clear();
  world.step(1.f / 60);
  world.step(1.f / 60);
  // All starts come before any frame hook, and the second step adds frame hooks only.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"p.start", "c.start", "p.frame", "c.frame", "p.frame", "c.frame"}));
}

TEST_F(LifecycleTest, DeactivationIsChildrenFirstAndDestructionIsDeferred) {
  SceneObject& parent = world.createObject("parent");
  parent.addComponent<Probe>("p");
  SceneObject& child = world.createObject("child", &parent.transform());
  child.addComponent<Probe>("c");
  // Gets the starts out of the way, so the lists below show only what the switching causes.
  world.step(0.016f);
  gCalls.clear();

  parent.setActive(false);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"c.disable", "p.disable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  // Only the parent was switched off; the child keeps its own flag and so comes back with the
  // parent.
  EXPECT_TRUE(child.activeSelf());
  gCalls.clear();
  parent.setActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"p.enable", "c.enable"})) << "created and started only once";

  gCalls.clear();
  Ref<SceneObject> ref(&child);
  world.destroy(parent);
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  world.step(0.016f);
  EXPECT_FALSE(ref);
  // The marked objects still get their frame hooks in this step. After that both are disabled,
  // children first, and only then destroyed, again children first.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"p.frame", "c.frame", "c.disable", "p.disable", "c.destroy", "p.destroy"}));
  EXPECT_EQ(world.find("parent"), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndComponentAddedAtRunTimeStarts) {
  SceneObject& o = world.createObject("o");
  o.setActive(false);
  // An inactive object holds back even onCreate until its first activation.
  o.addComponent<Probe>("x");
  EXPECT_TRUE(gCalls.empty());
  o.setActive(true);
  world.step(0.016f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"x.create", "x.enable", "x.start", "x.frame"}));

  gCalls.clear();
  auto& probe = *o.getComponent<Probe>();
  probe.setEnabled(false);
  world.step(0.016f);
  probe.setEnabled(true);
  // The step taken while disabled adds no frame entry, and enabling again does not repeat create
  // or start.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"x.disable", "x.enable"}));
}

TEST_F(LifecycleTest, LookupsByNameTagAndType) {
  SceneObject& a = world.createObject("Manager");
  a.setTag("Player");
  SceneObject& b = world.createObject("Hidden", &a.transform());
  b.addComponent<Quiet>();
  b.setActive(false);
  EXPECT_EQ(world.find("Manager"), &a);
  // Plain find skips inactive objects.
  EXPECT_EQ(world.find("Hidden"), nullptr);
  EXPECT_EQ(world.findIncludingInactive("Hidden"), &b);
  EXPECT_EQ(world.findWithTag("Player"), &a);
  EXPECT_EQ(a.getComponentInChildren<Quiet>(), nullptr);
  EXPECT_NE(a.getComponentInChildren<Quiet>(true), nullptr);
  // The upward search begins at the object itself and finds the component although the object is
  // inactive.
  EXPECT_EQ(b.getComponentInParent<Quiet>(), b.getComponent<Quiet>());
  EXPECT_EQ(a.transform().find("Hidden"), &b.transform());
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASceneSwitch) {
  SceneObject& keep = world.createObject("Ads");
  keep.setPersistent();
  world.createObject("Level");
  // This only queues the switch. The next step removes what is not persistent and runs the
  // callback to fill the new scene.
  world.requestSceneSwitch("Next", [](World& w) { w.createObject("New"); });
  world.step(0.016f);
  EXPECT_EQ(world.sceneName(), "Next");
  EXPECT_NE(world.find("Ads"), nullptr);
  EXPECT_EQ(world.find("Level"), nullptr);
  EXPECT_NE(world.find("New"), nullptr);
}

TEST(Transform, WorldAndLocalPoses) {
  World world;
  SceneObject& p = world.createObject("p");
  SceneObject& c = world.createObject("c", &p.transform());
  p.transform().setPosition({10, 0, 0});
  p.transform().setEulerAngles({0, 90, 0});
  c.transform().setLocalPosition({0, 0, 1});
  // A yaw of 90 turns the child's local +Z into world +X, so it sits at 10 + 1 = 11.
  const Vec3 w = c.transform().position();
  EXPECT_NEAR(w.x, 11, 1e-5);
  EXPECT_NEAR(w.z, 0, 1e-5);
  EXPECT_NEAR(p.transform().forward().x, 1, 1e-5) << "positive yaw turns right";
  c.transform().setParent(nullptr);
  EXPECT_NEAR(c.transform().position().x, 11, 1e-5) << "keeps its world pose";
  // The yaw the child had from its parent must move into its own rotation, or its world pose would
  // change.
  EXPECT_NEAR(c.transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(LifecycleTest, AnObjectDestroyedBeforeItsFirstFrameNeverStarts) {
  SceneObject& o = world.createObject("short-lived");
  o.addComponent<Probe>("x");
  world.destroyImmediate(o);
  world.step(0.016f);
  // Create and enable ran on adding, since no batch was open, but start waits for a step that the
  // object never reaches.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"x.create", "x.enable", "x.disable", "x.destroy"}));
}
