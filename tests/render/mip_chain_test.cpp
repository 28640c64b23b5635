#include "engine/render/assets/mip_chain.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(MipChain, SrgbColourIsAveragedAsLightAndAlphaAsItIs) {
  // Black and white side by side, half see-through: the mean of their light is stored as 188,
  // not 128; alpha 0 and 255 average to 128.
  const uint8_t pixels[] = {0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255};
  const MipLevel srgb = halve(pixels, 2, 2, true);
  ASSERT_EQ(srgb.width, 1);
  ASSERT_EQ(srgb.height, 1);
  EXPECT_EQ(srgb.rgba[0], 188);
  EXPECT_EQ(srgb.rgba[3], 128);
  const MipLevel plain = halve(pixels, 2, 2, false);
  EXPECT_EQ(plain.rgba[0], 128);
  EXPECT_EQ(plain.rgba[3], 128);
}

TEST(MipChain, OddSizesNeverReadPastTheirRows) {
  // 3 x 1: the level below is 1 x 1, the mean of the first two texels; a side of one texel
  // reads that texel twice rather than the row after it.
  const uint8_t pixels[] = {10, 20, 30, 255, 30, 40, 50, 255, 200, 200, 200, 255};
  const MipLevel down = halve(pixels, 3, 1, false);
  ASSERT_EQ(down.width, 1);
  ASSERT_EQ(down.height, 1);
  EXPECT_EQ(down.rgba[0], 20);
  EXPECT_EQ(down.rgba[1], 30);
  const MipLevel tall = halve(pixels, 1, 3, false);
  EXPECT_EQ(tall.width, 1);
  EXPECT_EQ(tall.height, 1);
  EXPECT_EQ(tall.rgba[2], 40);
}

}  // namespace
}  // namespace eng
