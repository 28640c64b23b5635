/*
 * Checks the generator that fills a cubic 3D texture with noise and hands it to a material. The
 * tests set its fields, generate either through a world step or by calling GenerarTextura3D
 * directly, and read texels back to compare with the noise function. The last test goes through
 * the scene loader instead, to see how the name of the texture property is resolved.
 */
#include <gtest/gtest.h>

#include <memory>

#include "effects/SimpleNoise3DGenerator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/assets/material.h"
#include "engine/scene/scene_loader.h"

using namespace eng;

namespace {

struct Noise : ::testing::Test {
  LogCapture log;
  World world;
  SimpleNoise3DGenerator& gen = world.createObject("Dust").addComponent<SimpleNoise3DGenerator>();
  std::shared_ptr<Material> dust = std::make_shared<Material>("dust", Shading::Unlit);

  // Reads red only, which is enough because all four channels hold the same value. The texture
  // must have been generated first.
  float texel(int x, int y, int z) const { return gen.textura3D->getVoxel(x, y, z).r; }
};

}  // namespace

TEST_F(Noise, TheDefaultCubeIsSixtyFourTexelsASideAndReachesItsMaterial) {
  gen.materialObjetivo = dust;
  // No explicit call here: the first step alone has to generate the texture and assign it.
  world.step(1 / 60.0);
  ASSERT_NE(gen.textura3D, nullptr);
  EXPECT_EQ(gen.textura3D->width(), 64);
  EXPECT_EQ(gen.textura3D->height(), 64);
  EXPECT_EQ(gen.textura3D->depth(), 64);
  EXPECT_EQ(gen.textura3D->wrap, Texture2D::Wrap::Repeat);
  EXPECT_TRUE(log.contains(LogLevel::Info, "Textura 3D generada: 64x64x64"));
  EXPECT_EQ(dust->getTexture3D(VolumeProperty::Noise3D), gen.textura3D);
}

TEST_F(Noise, EachTexelHoldsTheFractalNoiseOfItsPointOnAllFourChannels) {
  gen.resolucion = 16;
  gen.escala = 5;
  gen.offset = {3, 7, 11};
  gen.GenerarTextura3D();
  float lowest = 1, highest = 0;
  // The uneven strides sample the cube sparsely while still varying all three axes.
  for (int z = 0; z < 16; z += 3)
    for (int y = 0; y < 16; y += 5)
      for (int x = 0; x < 16; x += 2) {
        // The texel index becomes a fraction of the side, then is scaled and shifted. Texel (8, 5,
        // 3) gives (2.5, 1.5625, 0.9375) plus the offset, which is (5.5, 8.5625, 11.9375).
        const Vec3 p = Vec3(x, y, z) / 16.f * 5.f + Vec3(3, 7, 11);
        const float v = SimpleNoise3DGenerator::GenerarRuido3D(p);
        // Rounding to 8 bits costs at most half a step of 1/255; the rest is slack for float
        // error.
        EXPECT_NEAR(texel(x, y, z), v, 0.6f / 255) << x << " " << y << " " << z;
        const Color c = gen.textura3D->getVoxel(x, y, z);
        EXPECT_TRUE(c.r == c.g && c.g == c.b && c.b == c.a);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
      }
  EXPECT_LT(lowest, 0.45f) << "the noise varies";
  EXPECT_GT(highest, 0.55f);
  // x is the innermost: the texel after (15, 0, 0) is (0, 1, 0).
  EXPECT_EQ(gen.textura3D->data()[16 * 4], gen.textura3D->data()[gen.textura3D->width() * 4]);
}

TEST_F(Noise, DoubleAmplitudeDoublesEveryTexelAndSaturatesTheBrightHalf) {
  gen.resolucion = 32;
  gen.escala = 8;
  gen.GenerarTextura3D();
  // A copy, because the second generation below replaces or overwrites these bytes.
  const std::vector<uint8_t> single(gen.textura3D->data(), gen.textura3D->data() + 32 * 32 * 32 * 4);
  gen.amplitud = 2;
  gen.GenerarTextura3D();
  const uint8_t* doubled = gen.textura3D->data();
  int white = 0;
  for (size_t i = 0; i < single.size(); i += 4) {
    // The single value is already rounded, and doubling it doubles that error, hence a tolerance
    // of 2. A texel of 100 becomes about 200, and one of 140 saturates at 255.
    EXPECT_NEAR(doubled[i], std::min(255, single[i] * 2), 2) << i;
    white += doubled[i] == 255;
  }
  // At least a quarter of the 32768 texels must saturate, which happens where the single value is
  // about half or more.
  EXPECT_GT(white, 32 * 32 * 32 / 4);
}

TEST_F(Noise, WithoutAMaterialTheTextureIsStillMadeAndTheSizeIsHeldToItsRange) {
  struct Case {
    int asked, made;
  };
  // Sizes below 8 are raised to 8, negative ones included, while 20 is kept although it is no
  // power of two. The field itself is rewritten, so it agrees with the texture.
  for (const Case c : {Case{4, 8}, Case{-3, 8}, Case{20, 20}}) {
    gen.resolucion = c.asked;
    gen.GenerarTextura3D();
    ASSERT_NE(gen.textura3D, nullptr);
    EXPECT_EQ(gen.textura3D->width(), c.made);
    EXPECT_EQ(gen.resolucion, c.made);
  }
}

// The property is named in the scene and looked up as it is read: a name no shader reads is
// reported there, naming the field, and the default stays.
TEST(NoiseProperty, AnUnknownPropertyNameIsReportedAtLoad) {
  for (const char* name : {"_Noise3D", "_Dust"}) {
    std::string error;
    auto doc = parseSceneText(std::string(R"({"objects": [{"name": "Dust", "components": [{"type": "SimpleNoise3DGenerator",
        "nombrePropiedadTextura": ")") + name + "\"}]}]}",
                              "dust.json", error);
    ASSERT_TRUE(doc) << error;
    World world;
    const SceneBuildReport report = buildScene(world, doc, false);
    auto* gen = world.findIncludingInactive("Dust")->getComponent<SimpleNoise3DGenerator>();
    // Holds for both names: the known one resolves to this value, and the unknown one leaves the
    // default, which is the same.
    EXPECT_EQ(gen->nombrePropiedadTextura, VolumeProperty::Noise3D);
    if (std::string(name) == "_Noise3D") {
      EXPECT_TRUE(report.ok()) << report.errors.front();
      continue;
    }
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find(R"(component "SimpleNoise3DGenerator", field "nombrePropiedadTextura" (3D texture property): )"
                                    R"(no 3D texture property named "_Dust" (known: _Noise3D))"),
              std::string::npos)
        << report.errors[0];
  }
}
