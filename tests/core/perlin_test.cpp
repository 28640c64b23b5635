/*
 * Checks that 2D and 3D noise stay within 0..1, cover much of that range, change smoothly and
 * repeat exactly.
 */
#include "engine/core/perlin.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

TEST(Perlin, StaysInUnitRangeAndUsesIt) {
  float lo2 = 1, hi2 = 0, lo3 = 1, hi3 = 0;
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 200; ++j) {
      // The uneven steps spread samples across cells, on both sides of zero in x.
      float x = i * 0.137f - 13.f, y = j * 0.173f + 500.f;
      float v2 = perlin(x, y), v3 = perlin(x, y, x * 0.5f - y);
      ASSERT_GE(v2, 0.f);
      ASSERT_LE(v2, 1.f);
      ASSERT_GE(v3, 0.f);
      ASSERT_LE(v3, 1.f);
      lo2 = std::min(lo2, v2), hi2 = std::max(hi2, v2);
      lo3 = std::min(lo3, v3), hi3 = std::max(hi3, v3);
    }
  EXPECT_LT(lo2, 0.25f);
  EXPECT_GT(hi2, 0.75f);
  EXPECT_LT(lo3, 0.3f);
  EXPECT_GT(hi3, 0.7f);
}

TEST(Perlin, SmoothAndDeterministic) {
  // Neighbouring samples a hundredth apart never jump, across cell borders and negative
  // coordinates alike.
  for (float x = -3.f; x < 3.f; x += 0.01f) {
    EXPECT_LT(std::fabs(perlin(x + 0.01f, 0.4f) - perlin(x, 0.4f)), 0.02f) << x;
    EXPECT_LT(std::fabs(perlin(0.4f, x + 0.01f, 1.7f) - perlin(0.4f, x, 1.7f)), 0.02f) << x;
  }
  EXPECT_EQ(perlin(12.34f, 56.78f), perlin(12.34f, 56.78f));
  // Gradient noise is zero at whole coordinates, which maps to the middle of 0..1.
  EXPECT_FLOAT_EQ(perlin(3.f, 4.f), 0.5f);
  // The same offset in neighbouring cells must differ, or the pattern would repeat every unit.
  EXPECT_NE(perlin(0.5f, 0.5f), perlin(1.5f, 0.5f));
}
