#include "engine/render/assets/model.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "engine/core/content.h"
#include "engine/render/assets/render_assets.h"
#include "engine/scene/gltf_document.h"
#include "scene/glb_builder.h"

using namespace eng;

namespace {
std::shared_ptr<Model> modelOf(GlbBuilder b, std::string& error) {
  auto doc = parseGlb(b.bytes(), error);
  return doc ? makeModel(*doc, "test", error) : nullptr;
}
}  // namespace

TEST(Model, APropHasOneSubmeshPerMaterialEachNodeInItsPlace) {
  GlbBuilder b;
  const int pos = b.accessor({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
  const int nrm = b.accessor({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
  b.doc["nodes"] = {{{"name", "Box"}, {"mesh", 0}},
                    {{"name", "Lid"}, {"mesh", 1}, {"translation", {0, 2, 0}}, {"rotation", {0, 0.70710678, 0, 0.70710678}}},
                    {{"name", "Again"}, {"mesh", 0}, {"translation", {5, 0, 0}}}};
  b.doc["materials"] = {{{"name", "red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}, {"roughnessFactor", 0.25}}}},
                        {{"name", "glass"}, {"alphaMode", "BLEND"}, {"doubleSided", true},
                         {"pbrMetallicRoughness", {{"baseColorFactor", {0.2158605, 0.2158605, 0.2158605, 0.5}}}}}};
  auto part = [&](int material) {
    nlohmann::json p = {{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}}}, {"material", material}};
    return nlohmann::json{{"primitives", nlohmann::json::array({p})}};
  };
  b.doc["meshes"] = {part(0), part(1)};
  std::string error;
  auto m = modelOf(b, error);
  ASSERT_TRUE(m) << error;
  ASSERT_EQ(m->mesh->submeshes.size(), 2u);
  ASSERT_EQ(m->materials.size(), 2u);
  EXPECT_EQ(m->mesh->submeshes[0].size(), 6u);  // the box twice
  EXPECT_EQ(m->mesh->submeshes[1].size(), 3u);
  EXPECT_TRUE(m->mesh->skin.empty());
  EXPECT_TRUE(m->skeleton.empty());
  // The lid's corner (1, 0, 0), turned a quarter about y and lifted 2 m, its normal turned too;
  // the file's right-handed x is our left (see gltf_document.h).
  EXPECT_NEAR(m->mesh->vertices[4].position.z, -1.f, 1e-5);
  EXPECT_NEAR(m->mesh->vertices[4].position.y, 2.f, 1e-5);
  EXPECT_NEAR(m->mesh->vertices[4].normal.x, -1.f, 1e-5);
  EXPECT_NEAR(m->mesh->vertices[7].position.x, -6.f, 1e-5);
  EXPECT_NEAR(m->mesh->bounds().min.x, -6.f, 1e-5);
  // Mirrored, each triangle is wound as our own meshes are (Mesh::box): seen from its front,
  // counter-clockwise in our left-handed space.
  const Mesh& mesh = *m->mesh;
  const auto& t = mesh.submeshes[0];
  const Vec3 p0 = mesh.vertices[t[0]].position, p1 = mesh.vertices[t[1]].position, p2 = mesh.vertices[t[2]].position;
  const Mesh box = Mesh::box();
  const auto& bt = box.submeshes[0];
  const Vec3 b0 = box.vertices[bt[0]].position, b1 = box.vertices[bt[1]].position, b2 = box.vertices[bt[2]].position;
  EXPECT_EQ(glm::dot(glm::cross(p1 - p0, p2 - p0), mesh.vertices[t[0]].normal) > 0,
            glm::dot(glm::cross(b1 - b0, b2 - b0), box.vertices[bt[0]].normal) > 0);
  // Colours as seen (the file's are linear), smoothness from roughness, blending and sides kept.
  EXPECT_NEAR(m->materials[0]->color.r, 1.f, 1e-5);
  EXPECT_NEAR(m->materials[0]->smoothness, 0.75f, 1e-5);
  EXPECT_NEAR(m->materials[1]->color.r, 0.5f, 3e-3);
  EXPECT_TRUE(m->materials[1]->transparent());
  EXPECT_TRUE(m->materials[1]->doubleSided);
}

TEST(Model, ASkinnedModelKeepsItsSkeletonAndWeights) {
  std::string error;
  auto m = modelOf(skinnedTriangle(), error);
  ASSERT_TRUE(m) << error;
  ASSERT_EQ(m->skeleton.joints.size(), 2u);
  const Skeleton::Joint& hips = m->skeleton.joints[0];
  EXPECT_EQ(hips.name, "Hips");
  EXPECT_EQ(hips.parent, -1);
  // The node that holds the skeleton stands it 1 m up; the top joint takes that place.
  EXPECT_NEAR(hips.position.y, 1.f, 1e-6);
  EXPECT_EQ(m->skeleton.joints[1].parent, 0);
  EXPECT_EQ(m->skeleton.pathOf(1), "Hips/Leg");
  ASSERT_EQ(m->mesh->skin.size(), 3u);
  EXPECT_EQ(m->mesh->skin[1].joints[0], 1);
  EXPECT_FLOAT_EQ(m->mesh->skin[1].weights[0], 1.f);
  // A bent mesh's bounds reach beyond its rest shape.
  EXPECT_LT(m->mesh->bounds().min.y, 0.5f - 0.4f);
}

TEST(Model, RefusesWhatItCannotBend) {
  GlbBuilder two = skinnedTriangle();
  two.doc["skins"].push_back(two.doc["skins"][0]);
  GlbBuilder rigid = skinnedTriangle();
  rigid.doc["nodes"][2].erase("skin");
  GlbBuilder empty = skinnedTriangle();
  empty.doc["nodes"][2].erase("mesh");
  for (auto [b, says] : {std::pair{two, "at most one"}, {rigid, "bend with its one skin"}, {empty, "holds no mesh"}}) {
    std::string error;
    EXPECT_FALSE(modelOf(b, error));
    EXPECT_NE(error.find(says), std::string::npos) << error;
  }
}

// What the scripts under tools/art made and the repository keeps: every one loads and the
// characters come with their skeleton.
TEST(Model, EveryShippedModelLoads) {
  RenderAssets assets(contentDir());
  int found = 0;
  for (const auto& entry : std::filesystem::directory_iterator(contentPath("models"))) {
    if (entry.path().extension() != ".glb") continue;
    ++found;
    const std::string name = entry.path().stem().string();
    auto m = assets.findModel(name);
    ASSERT_TRUE(m) << name;
    EXPECT_FALSE(m->mesh->vertices.empty()) << name;
  }
  EXPECT_GT(found, 0);
}
