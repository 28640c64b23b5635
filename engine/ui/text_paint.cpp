/*
 * Copies glyphs pixel by pixel from the font's atlas into a texture, on the CPU. Measuring and
 * painting read the line the same way and add up the same advances, which is what lets the centred
 * variant measure first and then paint from a shifted pen.
 */
#include "engine/ui/text_paint.h"

#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"

namespace eng {

float measureTextLine(UiFont& font, std::string_view utf8, int pixelSize, bool bold) {
  float width = 0;
  for (const UiRichChar& c : parseRichText(utf8, static_cast<float>(pixelSize), false))
    width += font.glyph(c.code, bold, false, pixelSize).advance;
  return width;
}

void paintTextLine(Texture2D& target, UiFont& font, std::string_view utf8, int pixelSize, Vec2 pen, const Color& ink,
                   bool bold) {
  for (const UiRichChar& c : parseRichText(utf8, static_cast<float>(pixelSize), false)) {
    const UiGlyph g = font.glyph(c.code, bold, false, pixelSize);
    // The atlas may be rebuilt by the next glyph, so each one is copied as soon as it is placed.
    const Texture2D& atlas = font.atlas();
    // Turns the fraction back into a texel index. Rounding matters: a product of 63.9999 would be
    // cut to 63 by the cast alone.
    const int ax = static_cast<int>(std::lround(g.uvMin.x * atlas.width()));
    const int ay = static_cast<int>(std::lround(g.uvMin.y * atlas.height()));
    const int w = static_cast<int>(g.size.x), h = static_cast<int>(g.size.y);
    const int left = static_cast<int>(std::lround(pen.x + g.bearing.x));
    // The bearing reaches the glyph's top, so its height is taken off to get the bottom row: pen
    // 20, bearing 9 and height 12 start at row 17, three below the baseline.
    const int bottom = static_cast<int>(std::lround(pen.y + g.bearing.y)) - h;
    for (int row = 0; row < h; ++row) {
      const int ty = bottom + row;
      if (ty < 0 || ty >= target.height()) continue;
      for (int col = 0; col < w; ++col) {
        const int tx = left + col;
        if (tx < 0 || tx >= target.width()) continue;
        // Four bytes per texel, coverage in the fourth: texel (10, 2) of an atlas 256 wide is byte
        // (2 * 256 + 10) * 4 + 3 = 2091.
        const float coverage = atlas.data()[(static_cast<size_t>(ay + row) * atlas.width() + ax + col) * 4 + 3] / 255.f;
        const float a = coverage * ink.a;
        if (a <= 0) continue;
        const Color under = target.getPixel(tx, ty);
        target.setPixel(tx, ty, Color(under.r + (ink.r - under.r) * a, under.g + (ink.g - under.g) * a,
                                      under.b + (ink.b - under.b) * a, under.a + (1 - under.a) * a));
      }
    }
    pen.x += g.advance;
  }
}

void paintTextCentred(Texture2D& target, UiFont& font, std::string_view utf8, int pixelSize, Vec2 centre,
                      const Color& ink, bool bold) {
  const UiLineMetrics m = font.lineMetrics(pixelSize);
  // The descender counts as a signed offset from the baseline: 15 and -5 put the pen 5 below the
  // centre, so the line spans 10 either way.
  const Vec2 pen(centre.x - measureTextLine(font, utf8, pixelSize, bold) / 2, centre.y - (m.ascender + m.descender) / 2);
  paintTextLine(target, font, utf8, pixelSize, pen, ink, bold);
}

}  // namespace eng
