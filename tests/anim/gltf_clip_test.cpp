/*
 * Checks how animations in a glTF model become clips, using small binary models built in memory.
 * clipOf takes a model through both stages, parseGlb and then clipFromGltf, which report into the
 * same error string. The tests then sample the resulting tracks at chosen times, or read the
 * error.
 */
#include "engine/anim/gltf_clips.h"

#include <gtest/gtest.h>

#include "engine/scene/gltf_document.h"
#include "scene/glb_builder.h"

using namespace eng;

namespace {
// The builder is taken by value, so the caller's stays as it was. Null means that either stage
// failed.
std::shared_ptr<AnimationClip> clipOf(GlbBuilder b, std::string_view name, std::string& error) {
  auto doc = parseGlb(b.bytes(), error);
  return doc ? clipFromGltf(*doc, name, error) : nullptr;
}
}  // namespace

TEST(GltfClip, MovesTheJointsByTheirPathsBelowTheSkeleton) {
  std::string error;
  // glTF has no wrap mode or events of its own; they come from this JSON in the model's "clip"
  // extra.
  auto clip = clipOf(skinnedTriangle(R"({"wrapMode": "loop", "events": [{"time": 0.5, "operation": "Golpe", "argument": 2}]})"),
                     "swing", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "swing");
  EXPECT_EQ(clip->wrapMode(), WrapMode::Loop);
  EXPECT_FLOAT_EQ(clip->length(), 1.f);
  ASSERT_EQ(clip->events().size(), 1u);
  EXPECT_EQ(clip->events()[0].operation, "Golpe");
  ASSERT_EQ(clip->tracks().size(), 1u);
  const TransformTrack& t = clip->tracks()[0];
  // The node that holds the skeleton is no part of the path: the skinned renderer builds the
  // joints from the top joint down.
  EXPECT_EQ(t.path, "Hips/Leg");
  // Halfway through a quarter turn about x, the short way round.
  const Quat half = *clip->sample(t, 0.5f).rotation;
  EXPECT_NEAR(angleBetween(half, angleAxis(45, kRight)), 0.f, 0.05f);
}

TEST(GltfClip, PositionsRunStraightOrHoldBetweenKeys) {
  for (const char* interpolation : {"LINEAR", "STEP"}) {
    GlbBuilder b = skinnedTriangle();
    const int times = b.accessor({0, 1, 2}, "SCALAR");
    // One point for each time: x goes from 0 to 2 in the first second, then y from 0 to 4 in the
    // second.
    const int places = b.accessor({0, 0, 0, 2, 0, 0, 2, 4, 0}, "VEC3");
    b.doc["animations"][0]["samplers"].push_back({{"input", times}, {"output", places}, {"interpolation", interpolation}});
    // Sampler 1 is the one just added; the builder's own swing is sampler 0.
    b.doc["animations"][0]["channels"].push_back({{"sampler", 1}, {"target", {{"node", 1}, {"path", "translation"}}}});
    std::string error;
    auto clip = clipOf(b, "swing", error);
    ASSERT_TRUE(clip) << error;
    // The longest channel sets the length: the swing alone lasts 1 s.
    EXPECT_FLOAT_EQ(clip->length(), 2.f);
    const TransformTrack* hips = nullptr;
    for (const TransformTrack& t : clip->tracks())
      if (t.path == "Hips") hips = &t;
    ASSERT_TRUE(hips);
    const bool step = std::string(interpolation) == "STEP";
    // The file's x is our -x (see gltf_document.h).
    EXPECT_NEAR(clip->sample(*hips, 0.5f).position->x, step ? 0.f : -1.f, 1e-4) << interpolation;
    // Halfway between the keys at 1 s and 2 s, STEP still holds the earlier 0 while LINEAR has
    // reached 2.
    EXPECT_NEAR(clip->sample(*hips, 1.5f).position->y, step ? 0.f : 2.f, 1e-4) << interpolation;
    EXPECT_NEAR(clip->sample(*hips, 2.f).position->y, 4.f, 1e-4) << interpolation;
  }
}

TEST(GltfClip, RefusesAMissingAnimationAndBadSettings) {
  std::string error;
  EXPECT_FALSE(clipOf(skinnedTriangle(), "dance", error));
  EXPECT_EQ(error, "has no animation \"dance\"");
  EXPECT_FALSE(clipOf(skinnedTriangle(R"({"wrapMode": "sometimes"})"), "swing", error));
  EXPECT_NE(error.find("its \"clip\" extra: wrapMode"), std::string::npos) << error;
}
