#include "engine/core/curve.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(Curve, PassesThroughKeysAndClampsOutside) {
  Curve c{{0, 0, 0, 0}, {0.3f, 0.5f, 1.5f, 1.5f}, {1, 1, 0, 0}};
  EXPECT_FLOAT_EQ(c(0), 0);
  EXPECT_FLOAT_EQ(c(0.3f), 0.5f);
  EXPECT_FLOAT_EQ(c(1), 1);
  EXPECT_FLOAT_EQ(c(-5), 0);
  EXPECT_FLOAT_EQ(c(7), 1);
  EXPECT_FLOAT_EQ(Curve{}.evaluate(0.5f), 0);
  // A single key gives its value at every time, whatever its tangents.
  EXPECT_FLOAT_EQ((Curve{{2, 4, 9, 9}}).evaluate(-1), 4);
}

TEST(Curve, FollowsTheTangents) {
  Curve c{{0, 0, 0, 0}, {0.3f, 0.5f, 1.5f, 1.5f}, {1, 1, 0, 0}};
  // A central difference; at 0.999 its upper sample lands on the last key, so it does not reach
  // into the clamped part.
  auto slope = [&](float t) { return (c(t + 1e-3f) - c(t - 1e-3f)) / 2e-3f; };
  EXPECT_NEAR(slope(0.3f), 1.5f, 0.01f);
  EXPECT_NEAR(slope(0.999f), 0.f, 0.01f);
  EXPECT_NEAR(c(0.001f), 0.f, 1e-4f);  // flat start
}

TEST(Curve, LinearAndEaseInOut) {
  Curve line = Curve::linear(0, 1, 2, 3);
  // The line rises from 1 at time 0 to 3 at time 2, a slope of 1.
  EXPECT_FLOAT_EQ(line(0.5f), 1.5f);
  EXPECT_FLOAT_EQ(line(1.5f), 2.5f);

  Curve ease = Curve::easeInOut(0, 1, 1, 0);
  EXPECT_FLOAT_EQ(ease(0.5f), 0.5f);
  // With flat ends the curve is 1 - (3t² - 2t³), which is 0.972 at t = 0.1.
  EXPECT_GT(ease(0.1f), 0.97f);  // slow to leave the start
  EXPECT_LT(ease(0.9f), 0.03f);  // slow to arrive
}

TEST(Curve, KeysStaySortedAndReplaceAtSameTime) {
  Curve c;
  c.addKey({1, 10});
  c.addKey({0, 0});
  c.addKey({1, 20});
  ASSERT_EQ(c.keys().size(), 2u);
  EXPECT_FLOAT_EQ(c.keys()[0].time, 0);
  EXPECT_FLOAT_EQ(c(1), 20);
  EXPECT_FLOAT_EQ(c.endTime(), 1);
}

namespace {
struct Bob : Component {
  Curve intensity = Curve::easeInOut(0, 0, 1, 1);
};
ENG_COMPONENT(Bob) { t.field("intensity", &Bob::intensity); }
ENG_REGISTER_HERE(Bob);
}  // namespace

TEST(Curve, ReadFromASceneField) {
  World world;
  std::string error;
  auto doc = parseSceneText(R"({"objects": [
      {"name": "A", "components": [{"type": "Bob", "intensity": [[0, 0], [0.3, 0.5, 1.5, 1.5], [1, 1]]}]},
      {"name": "B", "components": [{"type": "Bob", "intensity": [[0, 0], [1]]}]}]})", "bob.json", error);
  ASSERT_TRUE(doc) << error;
  auto report = buildScene(world, doc);
  // B's second key has a time but no value. That costs one error and leaves the rest of the scene
  // to load.
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("curve key 1"), std::string::npos) << report.errors[0];
  const Curve& c = world.find("A")->getComponent<Bob>()->intensity;
  ASSERT_EQ(c.keys().size(), 3u);
  EXPECT_FLOAT_EQ(c.keys()[1].outTangent, 1.5f);
  EXPECT_FLOAT_EQ(world.find("B")->getComponent<Bob>()->intensity(0.5f), 0.5f) << "a bad value keeps the default";
}
