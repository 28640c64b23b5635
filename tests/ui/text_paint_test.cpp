#include <gtest/gtest.h>

#include "engine/ui/font.h"
#include "engine/ui/text_paint.h"

using namespace eng;

namespace {
// The box of texels darker than the paper, or an empty box.
struct Inked {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  bool any() const { return x1 >= 0; }
};
Inked inked(const Texture2D& t) {
  Inked b;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      if (t.getPixel(x, y).r < 0.5f) {
        b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
      }
  return b;
}
}  // namespace

TEST(TextPaint, AWordLandsWhereItIsMeasuredAndCentredAndNothingSpillsPastTheTexture) {
  UiFont& font = UiFont::standard();
  ASSERT_TRUE(font.loaded());
  Texture2D paper(200, 60);
  paper.fill(Color(1, 1, 1, 1));
  const float width = measureTextLine(font, "ROOM 4", 32);
  EXPECT_GT(width, 60);
  paintTextCentred(paper, font, "ROOM 4", 32, Vec2(100, 30), Color(0, 0, 0, 1));
  const Inked b = inked(paper);
  ASSERT_TRUE(b.any());
  EXPECT_NEAR((b.x0 + b.x1) / 2.f, 100, 3) << "centred across";
  EXPECT_NEAR((b.y0 + b.y1) / 2.f, 30, 4) << "and up and down";
  EXPECT_NEAR(b.x1 - b.x0, width, 6);
  EXPECT_GT(paper.getPixel(0, 0).r, 0.99f) << "the paper around it untouched";

  // Half an ink's alpha leaves the paper half showing; a line run off the edge is cut there.
  Texture2D faint(200, 60);
  faint.fill(Color(1, 1, 1, 1));
  paintTextLine(faint, font, "IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII", 40, Vec2(150, 10), Color(0, 0, 0, 0.5f));
  float darkest = 1;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) darkest = std::min(darkest, faint.getPixel(x, y).r);
  EXPECT_NEAR(darkest, 0.5f, 0.05f);
}
