/*
 * Builds a two-object scene from JSON and checks that the texture drawn by SimpleECG is the one
 * set on the RawImage its displayArea names, once the scene is built and before the world takes a
 * step.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/image.h"
#include "ui/hud/SimpleECG.h"

using namespace eng;

TEST(HeartMonitorDisplay, TheTraceIsShownOnItsDisplayArea) {
  World world;
  std::string error;
  auto doc = parseSceneText(R"({"objects": [{"name": "Screen", "components": [{"type": "RawImage"}]},
    {"name": "ECG", "components": [{"type": "SimpleECG", "displayArea": "Screen"}]}]})",
                            "hud.json", error);
  ASSERT_TRUE(doc) << error;
  SceneBuildReport report = buildScene(world, doc);
  ASSERT_TRUE(report.ok()) << report.errors.front();
  const auto* ecg = world.find("ECG")->getComponent<SimpleECG>();
  EXPECT_EQ(world.find("Screen")->getComponent<RawImage>()->texture, ecg->texture());
  // Two null textures would also pass the comparison above, so the trace must really have one.
  EXPECT_NE(ecg->texture(), nullptr);
}
