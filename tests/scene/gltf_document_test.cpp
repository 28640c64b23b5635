/*
 * Parses small .glb files built in memory and checks what the reader makes of them. The first test
 * compares a good skinned triangle with the numbers it was built from; the second spoils a fresh
 * copy in one way per case and expects a refusal with a fitting message. Edits go into the builder
 * before bytes() packs it, so the container's own lengths stay right and the planted fault is the
 * one met.
 */
#include "engine/scene/gltf_document.h"

#include <gtest/gtest.h>

#include "scene/glb_builder.h"

using namespace eng;

TEST(GltfDocument, ReadsTheTreeTheSkinAndTheAnimationOfAFile) {
  std::string error;
  // Uses "once" because the builder's default is "loop": the value checked below must then have
  // come from the argument.
  auto doc = parseGlb(skinnedTriangle(R"({"wrapMode": "once"})").bytes(), error);
  ASSERT_TRUE(doc) << error;
  ASSERT_EQ(doc->nodes.size(), 4u);
  // Leg is node 0 and its parent Hips node 1, so a child may be listed before its parent.
  EXPECT_EQ(doc->nodes[0].parent, 1);
  EXPECT_EQ(doc->pathOf(0), "Armature/Hips/Leg");
  // Given node 3, the path starts below Armature.
  EXPECT_EQ(doc->pathOf(0, 3), "Hips/Leg");
  // Armature stands at 1, Hips adds 0 and Leg -0.5, which gives 0.5.
  EXPECT_NEAR(doc->worldOf(0)[3].y, 0.5f, 1e-6);

  const GltfPrimitive& p = doc->meshes.at(0).primitives.at(0);
  EXPECT_EQ(p.indices, (std::vector<uint32_t>{0, 1, 2}));
  // Joint numbers index the skin's list, not the nodes: with joints {1, 0}, joint 1 is node 0,
  // Leg.
  EXPECT_EQ(p.joints[1][0], 1);
  // The file's pictures start at the top row, ours at the bottom.
  EXPECT_FLOAT_EQ(p.uvs[2].y, 0.f);
  // The first corner has v = 0 in the file and is read as 1 - 0 = 1.
  EXPECT_FLOAT_EQ(p.uvs[0].y, 1.f);

  ASSERT_EQ(doc->skins.size(), 1u);
  EXPECT_EQ(doc->skins[0].joints, (std::vector<int>{1, 0}));
  EXPECT_FLOAT_EQ(doc->skins[0].inverseBind[0][3].y, -1.f);

  ASSERT_EQ(doc->animations.size(), 1u);
  const GltfAnimation& a = doc->animations[0];
  EXPECT_EQ(a.settings, R"({"wrapMode": "once"})");
  ASSERT_EQ(a.channels.size(), 1u);
  EXPECT_EQ(a.channels[0].path, GltfChannel::Path::Rotation);
  EXPECT_EQ(a.channels[0].times, (std::vector<float>{0, 1}));
}

// Every fault is refused with a message that says what is wrong, never a crash or a half-read
// model; each case spoils the good file in one place.
TEST(GltfDocument, RefusesABrokenFileSayingWhy) {
  struct Case {
    const char* name;
    std::function<void(GlbBuilder&)> spoil;
    const char* says;
  };
  // The ancestor case also takes Hips away from Armature; otherwise Hips would have two parents
  // and the fault would be a child held twice, not a loop.
  const std::vector<Case> cases{
      {"accessor past the buffer", [](GlbBuilder& b) { b.doc["accessors"][0]["count"] = 1000; }, "past the end"},
      {"index past the vertices", [](GlbBuilder& b) { b.doc["meshes"][0]["primitives"][0]["indices"] = b.indices({0, 1, 7}); }, "names no vertex"},
      {"joint past the limit", [](GlbBuilder& b) { b.doc["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"] = b.joints({0, 0, 0, 0, 99, 0, 0, 0, 1, 0, 0, 0}); }, "not one of 64"},
      {"child held twice", [](GlbBuilder& b) { b.doc["nodes"][3]["children"] = {1, 2, 0}; }, "no node of its own"},
      {"a node its own ancestor", [](GlbBuilder& b) { b.doc["nodes"][0]["children"] = {1}; b.doc["nodes"][3]["children"] = {2}; }, "loop"},
      {"lines, not triangles", [](GlbBuilder& b) { b.doc["meshes"][0]["primitives"][0]["mode"] = 1; }, "only triangles"},
      {"keys out of order", [](GlbBuilder& b) { b.doc["animations"][0]["samplers"][0]["input"] = b.accessor({1, 0}, "SCALAR"); }, "must rise"},
      {"positions of the wrong width", [](GlbBuilder& b) { b.doc["accessors"][0]["type"] = "VEC2"; }, "expected 3"},
      {"weights without joints", [](GlbBuilder& b) { b.doc["meshes"][0]["primitives"][0]["attributes"].erase("JOINTS_0"); }, "come together"},
      {"a buffer in another file", [](GlbBuilder& b) { b.doc["buffers"].push_back({{"byteLength", 4}, {"uri", "/etc/passwd"}}); }, ""},
  };
  for (const Case& c : cases) {
    GlbBuilder b = skinnedTriangle();
    c.spoil(b);
    std::string error;
    EXPECT_FALSE(parseGlb(b.bytes(), error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  std::string error;
  // Twelve bytes are as long as a .glb header, so the first word is what gives the file away.
  EXPECT_FALSE(parseGlb({'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}, error));
  EXPECT_EQ(error, "not a glTF binary (.glb)");
  std::vector<uint8_t> cut = skinnedTriangle().bytes();
  // The header still states the full length, twice what is left.
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(parseGlb(cut, error));
  EXPECT_FALSE(readGlb("/nonexistent/model.glb", error));
  EXPECT_NE(error.find("/nonexistent/model.glb"), std::string::npos) << error;
  EXPECT_FALSE(readGlb("/tmp", error)) << "a folder is no model";
}
