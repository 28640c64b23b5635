/*
 * Checks materials from three sides: the object changed in code, the JSON text that describes one,
 * and the asset store that finds it by name. The parsing tests pass in their own texture lookup
 * and a string that gathers the problems, so they need no content directory. The store tests use
 * the real one and read its complaints from the log.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/render/assets/material_file.h"
#include "engine/render/assets/render_assets.h"

using namespace eng;

namespace {

std::shared_ptr<Texture2D> findTestTexture(std::string_view name) {
  return name == "grey" ? std::make_shared<Texture2D>(2, 2, "grey") : nullptr;
}

TEST(Material, ACloneChangesAloneAndKeepsEverything) {
  Material m("Lamp");
  m.color = Color(1, 0, 0);
  m.enableKeyword(Material::kEmissionKeyword);
  m.setFloat(FloatProperty::SoftEdge, 2);
  auto copy = m.clone();
  // The copy is changed after cloning and the original read back, so a colour or keyword set
  // shared by the two would show. SoftEdge is left alone, to show that the float values came
  // along.
  copy->color = Color(0, 1, 0);
  copy->disableKeyword(Material::kEmissionKeyword);
  EXPECT_EQ(m.color, Color(1, 0, 0));
  EXPECT_TRUE(m.emissive());
  EXPECT_FALSE(copy->emissive());
  EXPECT_EQ(copy->getFloat(FloatProperty::SoftEdge), 2);
  EXPECT_EQ(copy->name, "Lamp (Instance)");
}

TEST(Material, TheTransparentSetUp) {
  Material m;
  // Switched on first so that makeTransparent() has something to undo: blending replaces the alpha
  // test, it does not join it.
  m.enableKeyword(Material::kAlphaTestKeyword);
  m.makeTransparent();
  EXPECT_EQ(m.srcBlend, BlendFactor::SrcAlpha);
  EXPECT_EQ(m.dstBlend, BlendFactor::OneMinusSrcAlpha);
  EXPECT_FALSE(m.zWrite);
  EXPECT_EQ(m.renderQueue, 3000);
  EXPECT_TRUE(m.isKeywordEnabled(Material::kAlphaBlendKeyword));
  EXPECT_FALSE(m.isKeywordEnabled(Material::kAlphaTestKeyword));
  EXPECT_TRUE(m.transparent());
}

TEST(Material, PropertiesItKnows) {
  Material lit, unlit("u", Shading::Unlit);
  EXPECT_TRUE(lit.hasEmissionColor());
  EXPECT_FALSE(unlit.hasEmissionColor());
  EXPECT_FALSE(lit.hasFloat(FloatProperty::EmissionIntensity));
  EXPECT_EQ(lit.getFloat(FloatProperty::EmissionIntensity, 1), 1) << "one not set reads as the fallback";
  lit.setFloat(FloatProperty::EmissionIntensity, 3);
  EXPECT_TRUE(lit.hasFloat(FloatProperty::EmissionIntensity));
  EXPECT_EQ(lit.getFloat(FloatProperty::EmissionIntensity, 1), 3);
  auto noise = std::make_shared<Texture3D>(2, 2, 2);
  lit.setTexture3D(VolumeProperty::Noise3D, noise);
  EXPECT_EQ(lit.getTexture3D(VolumeProperty::Noise3D), noise);
}

TEST(MaterialFile, ReadsEveryKey) {
  std::string errors;
  auto m = parseMaterialJson(R"({"shading": "unlit", "color": [0.5, 0.25, 1], "texture": "grey", "tiling": [2, 3],
      "emission": [4, 2, 1], "emissive": true, "smoothness": 0.7, "transparent": true, "renderQueue": 3100,
      "doubleSided": true, "floats": {"_NoiseStrength": 0.3}})",
                             "m", findTestTexture, errors);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(m->shading, Shading::Unlit);
  EXPECT_EQ(m->color, Color(0.5f, 0.25f, 1, 1));
  ASSERT_NE(m->mainTexture, nullptr);
  EXPECT_EQ(m->tiling, Vec2(2, 3));
  EXPECT_EQ(m->emissionColor, Color(4, 2, 1, 1));
  EXPECT_TRUE(m->emissive());
  EXPECT_FLOAT_EQ(m->smoothness, 0.7f);
  EXPECT_TRUE(m->blends());
  // The text asks for "transparent" and for its own queue; its 3100 must stand, not the 3000 that
  // makeTransparent() sets.
  EXPECT_EQ(m->renderQueue, 3100);
  EXPECT_TRUE(m->doubleSided);
  EXPECT_FLOAT_EQ(m->getFloat(FloatProperty::NoiseStrength), 0.3f);
}

TEST(MaterialFile, ProblemsAreListedAndDefaultsKept) {
  std::string errors;
  // Six faults in one text: all six messages are looked for in the same string, so the parser may
  // not stop at the first.
  auto m = parseMaterialJson(R"({"color": [1, 2], "texture": "missing", "shading": "glossy", "glow": 1, "renderQueue": "late",
      "floats": {"_Glow": 2, "_SoftEdge": 0.5}})",
                             "broken", findTestTexture, errors);
  EXPECT_THAT(errors, ::testing::HasSubstr("broken: \"color\" needs 3 or 4 numbers"));
  EXPECT_THAT(errors, ::testing::HasSubstr("no texture named \"missing\""));
  EXPECT_THAT(errors, ::testing::HasSubstr("\"shading\" must be"));
  EXPECT_THAT(errors, ::testing::HasSubstr("unknown key \"glow\""));
  EXPECT_THAT(errors, ::testing::HasSubstr("\"renderQueue\" must be a whole number"));
  EXPECT_THAT(errors, ::testing::HasSubstr("no float property named \"_Glow\" (known: _EmissionIntensity, _NoiseStrength"));
  EXPECT_FLOAT_EQ(m->getFloat(FloatProperty::SoftEdge), 0.5f) << "a known one beside it is still read";
  // Two numbers are too few, so neither is used: the colour stays whole at its default.
  EXPECT_EQ(m->color, Color());
  EXPECT_EQ(m->renderQueue, Material::kOpaqueQueue);
  errors.clear();
  parseMaterialJson("{not json", "garbled", findTestTexture, errors);
  EXPECT_THAT(errors, ::testing::HasSubstr("garbled: not a JSON object"));
  errors.clear();
  // The brackets balance, so depth alone is wrong here. A reader that calls itself for each of the
  // 100000 levels could run out of stack, so it has to refuse with a message.
  parseMaterialJson(R"({"color": )" + std::string(100000, '[') + std::string(100000, ']') + "}", "deep", findTestTexture, errors);
  EXPECT_THAT(errors, ::testing::HasSubstr("deep: nested more than"));
}

TEST(RenderAssets, NamesFindTheirAssetsAndUnknownOnesAFallback) {
  RenderAssets assets(contentDir());
  LogCapture log;
  EXPECT_EQ(assets.mesh("Cube")->triangleCount(), 12);
  EXPECT_EQ(assets.mesh("Cube"), assets.mesh("Cube")) << "made once, then shared";
  EXPECT_GE(assets.mesh("ceiling_lamp")->submeshes.size(), 2u);
  EXPECT_NE(assets.material("plaster_wall")->mainTexture, nullptr);
  EXPECT_EQ(log.lines().size(), 0u);

  EXPECT_EQ(assets.findMesh("no_such_prop"), nullptr);
  EXPECT_NE(assets.mesh("no_such_prop"), nullptr);
  // A name that climbs out of the content directory is answered like an unknown one: a fallback,
  // and an error that quotes it.
  EXPECT_NE(assets.material("../../etc/passwd"), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Error, "No mesh named \"no_such_prop\""));
  EXPECT_TRUE(log.contains(LogLevel::Error, "No material named \"../../etc/passwd\""));
}

TEST(RenderAssets, EveryShippedMaterialAndMeshReadsCleanly) {
  RenderAssets assets(contentDir());
  LogCapture log;
  for (const auto& e : std::filesystem::directory_iterator(contentDir() + "/materials"))
    EXPECT_NE(assets.findMaterial(e.path().stem().string()), nullptr) << e.path();
  for (const auto& e : std::filesystem::directory_iterator(contentDir() + "/meshes"))
    EXPECT_NE(assets.findMesh(e.path().stem().string()), nullptr) << e.path();
  // A file with a bad key can still give a material with defaults, so non-null is not enough: each
  // captured log line is a failure too.
  for (const LogLine& l : log.lines()) ADD_FAILURE() << l.text;
}

}  // namespace
