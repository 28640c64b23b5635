/*
 * Builds a one-object level from JSON text and checks that the footsteps component receives its
 * default and surface loops as clips found by name, or that the build reports the name it cannot
 * find.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "player/MobileOptimizedFootsteps.h"

using namespace eng;

namespace {

// The surfaces are spliced in as raw JSON, so they must form a valid array. Broken text fails
// here, while build errors go back to the caller, who may expect them.
SceneBuildReport load(World& world, const std::string& surfaces) {
  std::string error;
  auto doc = parseSceneText(R"({"objects": [{"name": "Player", "components": [
      {"type": "CharacterController"},
      {"type": "MobileOptimizedFootsteps", "defaultFootstepsLoop": "footsteps/tile", "surfaceSounds": )" +
                                surfaces + "}]}]}",
                            "level.json", error);
  EXPECT_TRUE(doc) << error;
  return buildScene(world, doc);
}

TEST(FootstepsInAScene, SurfaceLoopsAreNamedClipsAndAnUnknownOneIsReported) {
  World world;
  auto report = load(world, R"([{"surfaceTag": "Wood", "footstepsLoop": "footsteps/wood"}])");
  ASSERT_TRUE(report.ok()) << report.errors.front();
  auto* steps = world.find("Player")->getComponent<MobileOptimizedFootsteps>();
  ASSERT_EQ(steps->surfaceSounds.size(), 1u);
  EXPECT_EQ(steps->surfaceSounds[0].surfaceTag, "Wood");
  ASSERT_TRUE(steps->surfaceSounds[0].footstepsLoop);
  EXPECT_EQ(steps->surfaceSounds[0].footstepsLoop->name, "footsteps/wood");
  // The loop source was made on creation, with the default loop already set.
  ASSERT_TRUE(steps->source());
  EXPECT_EQ(steps->source()->object().name(), "FootstepsAudio");
  ASSERT_TRUE(steps->source()->clip);
  EXPECT_EQ(steps->source()->clip->name, "footsteps/tile");

  // A fresh world keeps the first player out of the second build.
  World other;
  report = load(other, R"([{"surfaceTag": "Mud", "footstepsLoop": "footsteps/mud"}])");
  ASSERT_FALSE(report.ok());
  // The message counts items from 0 and names field and asset; only this part of it is compared.
  EXPECT_NE(report.errors.front().find("item 0: \"footstepsLoop\": no asset named \"footsteps/mud\""), std::string::npos)
      << report.errors.front();
}

}  // namespace
