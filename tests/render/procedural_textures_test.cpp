#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/render/assets/procedural_textures.h"
#include "engine/render/assets/tiling_noise.h"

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

// The noise as it was first written, every corner wrapped on its own: the quicker form must
// give the very same floats, or every surface of the game would change.
float referenceNoise(Vec2 p, glm::ivec2 period, uint32_t seed) {
  period = glm::max(period, glm::ivec2(1));
  auto lattice = [&](int x, int y) {
    x = ((x % period.x) + period.x) % period.x;
    y = ((y % period.y) + period.y) % period.y;
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
  };
  auto fade = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
  const float fx = std::floor(p.x), fy = std::floor(p.y);
  const int x = static_cast<int>(fx), y = static_cast<int>(fy);
  const float u = fade(p.x - fx), v = fade(p.y - fy);
  const float a = lattice(x, y), b = lattice(x + 1, y), c = lattice(x, y + 1), d = lattice(x + 1, y + 1);
  return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

TEST(ProceduralTextures, TheNoiseIsExactlyTheOriginal) {
  // Inside the period, on its last cell, past it and below zero; periods of one, odd and
  // powers of two; the lattice's own seeds and large ones.
  const glm::ivec2 periods[] = {{1, 1}, {3, 24}, {8, 8}, {2, 128}, {1 << 16, 1 << 16}, {0, -4}};
  int differ = 0;
  for (const glm::ivec2& period : periods)
    for (uint32_t seed : {0u, 7u, 0xffffffffu})
      for (float x = -9.75f; x < 140; x += 0.8125f)
        for (float y : {-3.3f, 0.f, 0.51f, 2.99f, 7.5f, 23.9f, 127.2f}) {
          const Vec2 p(x, y);
          if (tilingNoise(p, period, seed) != referenceNoise(p, period, seed)) ++differ;
        }
  EXPECT_EQ(differ, 0);
}

#if defined(__x86_64__)
// The surfaces' texels as they were painted on one thread, before the rows were shared out
// (a digest of each texture's bytes; the floats are rounded the same way only on this kind of
// processor, so other machines skip it).
TEST(ProceduralTextures, EveryTexelIsAsPaintedOnOneThread) {
  const std::pair<const char*, uint64_t> digests[] = {
      {"tiles", 0xf4b78959e95262f6ull},    {"plaster", 0x03a9deb4b9659b75ull},
      {"rusted_metal", 0x0bd309d49cdfc132ull}, {"wood", 0xa965594b669ed993ull},
      {"concrete", 0x6cfb1e95358d3a6eull}, {"flashlight_cookie", 0x3149eef403462fa5ull},
      {"stain", 0x65bf9719f43782c8ull},    {"particle", 0x9cb43f36213851a3ull},
      {"beam", 0x2bfc5ab50eff6983ull}};
  for (const auto& [name, digest] : digests) {
    SCOPED_TRACE(name);
    auto t = makeProceduralTexture(name);
    ASSERT_NE(t, nullptr);
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (size_t i = 0; i < size_t(t->width()) * size_t(t->height()) * 4; ++i) h = (h ^ t->data()[i]) * 1099511628211ull;
    EXPECT_EQ(h, digest);
  }
}
#endif

TEST(ProceduralTextures, UnknownNamesGiveNothing) { EXPECT_EQ(makeProceduralTexture("marble"), nullptr); }

}  // namespace
