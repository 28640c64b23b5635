/*
 * Generates textures in code and checks properties of their pixels instead of comparing stored
 * pictures: that surfaces tile, that the flashlight cookie fades to its rim, and that a seed fixes
 * the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/procedural_textures.h"

using namespace eng;

namespace {

// Sums the absolute red, green and blue differences. Alpha is left out.
float difference(const Color& a, const Color& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A seam shows as a jump between the last and the first column (or row) that is much larger
// than the average step between neighbouring ones.
TEST(ProceduralTextures, SurfacesTileWithoutSeams) {
  for (const char* name : {"tiles", "plaster", "rusted_metal", "wood", "concrete"}) {
    SCOPED_TRACE(name);
    auto t = makeProceduralTexture(name);
    ASSERT_NE(t, nullptr);
    const int n = t->width();
    float inside = 0, across = 0;
    // Treats the texture as square: a picks a row for the horizontal steps and a column for the
    // vertical ones. For each a, inside gathers n - 1 steps in both directions, while across
    // gathers the single step that wraps round.
    for (int a = 0; a < n; ++a) {
      for (int b = 0; b + 1 < n; ++b)
        inside += difference(t->getPixel(b, a), t->getPixel(b + 1, a)) + difference(t->getPixel(a, b), t->getPixel(a, b + 1));
      across += difference(t->getPixel(n - 1, a), t->getPixel(0, a)) + difference(t->getPixel(a, n - 1), t->getPixel(a, 0));
    }
    // Dividing by n - 1 turns inside into the sum for one average step position, which is directly
    // comparable with across. A wrap step up to three times the average passes, since grout lines
    // or grain may happen to fall on the border.
    EXPECT_LT(across, inside / (n - 1) * 3);
  }
}

TEST(ProceduralTextures, TheCookieIsBrightInTheMiddleAndDarkAtTheRim) {
  auto c = makeFlashlightCookie(64);
  EXPECT_GT(c->getPixel(32, 32).r, 0.8f);
  EXPECT_LT(c->getPixel(0, 32).r, 0.05f);
  // This corner pixel is about 42 pixels from the centre, well outside the inscribed circle of
  // radius 32.
  EXPECT_LT(c->getPixel(2, 2).r, 0.01f);
  // With repeating coordinates, the bright middle would appear again beyond the edge of the cone.
  EXPECT_EQ(c->wrap, Texture2D::Wrap::Clamp);
}

TEST(ProceduralTextures, SameSeedSamePicture) {
  auto a = makePlasterTexture(32, 9), b = makePlasterTexture(32, 9), c = makePlasterTexture(32, 10);
  // Compares the whole picture byte by byte, 32 * 32 pixels with 4 bytes each.
  EXPECT_EQ(std::vector<uint8_t>(a->data(), a->data() + 32 * 32 * 4), std::vector<uint8_t>(b->data(), b->data() + 32 * 32 * 4));
  EXPECT_NE(std::vector<uint8_t>(a->data(), a->data() + 32 * 32 * 4), std::vector<uint8_t>(c->data(), c->data() + 32 * 32 * 4));
}

TEST(ProceduralTextures, UnknownNamesGiveNothing) { EXPECT_EQ(makeProceduralTexture("marble"), nullptr); }

}  // namespace
