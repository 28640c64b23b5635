/*
 * Checks that copying a texture, or assigning to one, yields a new serial while a copy keeps the
 * pixels.
 */
#include <gtest/gtest.h>

#include "engine/core/texture.h"

using namespace eng;

TEST(Texture, ACopyIsATextureOfItsOwnForTheGpuCaches) {
  Texture2D a(4, 4, "a");
  a.setPixel(1, 2, Color(1, 0, 0, 1));
  Texture2D b = a;
  EXPECT_NE(b.serial(), a.serial());
  EXPECT_EQ(b.getPixel(1, 2), a.getPixel(1, 2));
  const uint64_t before = b.serial();
  b = Texture2D(2, 2);
  EXPECT_NE(b.serial(), before) << "new pixels under an old serial would show the old picture";
  Texture3D v(2, 2, 2), w = v;
  EXPECT_NE(v.serial(), w.serial());
  // A cache keyed by serial alone cannot confuse a 2D texture with a 3D one.
  EXPECT_NE(v.serial(), a.serial()) << "one count for both kinds";
}
