/*
 * Text becomes positioned glyph quads in three passes: markup is parsed and glyphs fetched, pen
 * positions are assigned while lines are broken, and then each line is aligned and its corners
 * computed. Glyph measures come in pixels and are divided by the pixel scale, so positions are in
 * canvas units with y pointing up. The whole layout runs a second time if the font's atlas
 * restarted during the first.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"

namespace eng {
namespace {

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == 0x3000; }

struct Line {
  int begin = 0, end = 0;  // characters [begin, end)
  float width = 0;
  UiLineMetrics metrics;
};

UiTextMesh layoutOnce(std::string_view text, const UiRect& rect, const UiTextSettings& s,
                      UiFont& font) {
  std::vector<UiRichChar> chars = parseRichText(text, s.fontSize, s.markup);
  // The floor keeps the divisions by ps below away from zero.
  const float ps = std::max(s.pixelScale, 1e-3f);
  const int n = static_cast<int>(chars.size());
  auto pixels = [&](float size) { return std::max(1, static_cast<int>(std::lround(size * ps))); };

  std::vector<UiGlyph> glyphs(n);
  std::vector<float> pen(n, 0);
  for (int i = 0; i < n; ++i)
    if (chars[i].code != U'\n')
      glyphs[i] = font.glyph(chars[i].code, chars[i].bold, chars[i].italic, pixels(chars[i].size));
  auto advance = [&](int i) { return glyphs[i].advance / ps; };

  std::vector<Line> lines;
  // Closes a line over [begin, end). Blanks do not widen it, so a trailing space does not push
  // right-aligned or centred text aside. The largest character sets the line's metrics, and an
  // empty line falls back to the label's font size.
  auto finish = [&](int begin, int end) {
    Line line{begin, end};
    float biggest = 0;
    for (int i = begin; i < end; ++i) {
      if (!isBlank(chars[i].code)) line.width = std::max(line.width, pen[i] + advance(i));
      biggest = std::max(biggest, chars[i].size);
    }
    if (begin == end) biggest = s.fontSize;
    line.metrics = font.lineMetrics(pixels(biggest));
    lines.push_back(line);
  };
  // The small allowance stops rounding errors from wrapping text that just fits.
  const float limit = rect.size.x + 1e-3f;
  float x = 0;
  int lineBegin = 0, lastBlank = -1;
  for (int i = 0; i < n; ++i) {
    if (chars[i].code == U'\n') {
      pen[i] = x;
      finish(lineBegin, i + 1);
      lineBegin = i + 1;
      x = 0;
      lastBlank = -1;
      continue;
    }
    // The test i > lineBegin leaves at least one character on each wrapped line, however narrow
    // the rectangle.
    if (s.wrap && rect.size.x > 0 && !isBlank(chars[i].code) && x + advance(i) > limit &&
        i > lineBegin) {
      int breakAt = lastBlank >= lineBegin ? lastBlank + 1 : i;
      finish(lineBegin, breakAt);
      // Characters after the break move to the start of the new line. With advances of 10 and a
      // width of 45, "aa bbb" overflows at the second b (40 + 10): the break falls after the
      // blank, shift is 30, the first b moves to 0 and x becomes 10.
      float shift = breakAt < i ? pen[breakAt] : x;
      for (int k = breakAt; k < i; ++k) pen[k] -= shift;
      x -= shift;
      lineBegin = breakAt;
      lastBlank = -1;
    }
    pen[i] = x;
    x += advance(i);
    if (isBlank(chars[i].code)) lastBlank = i;
  }
  // Empty text still yields one line, and text ending in a line break gets an empty last line.
  // Testing lines.empty() first keeps back() from being called on an empty vector.
  if (lineBegin < n || lines.empty() || chars.back().code == U'\n') finish(lineBegin, n);

  UiTextMesh mesh;
  mesh.atlas = &font.atlas();
  mesh.lineCount = static_cast<int>(lines.size());
  float height = 0;
  for (const Line& l : lines) {
    height += l.metrics.lineHeight / ps * s.lineSpacing;
    mesh.extent.x = std::max(mesh.extent.x, l.width);
  }
  mesh.extent.y = height;
  float top = s.vertical == UiVAlign::Top      ? rect.max().y
              : s.vertical == UiVAlign::Bottom ? rect.min.y + height
                                               : rect.center().y + height * 0.5f;
  mesh.characters.resize(n);
  float lineTop = top;
  for (int li = 0; li < mesh.lineCount; ++li) {
    const Line& l = lines[li];
    float baseline = lineTop - l.metrics.ascender / ps;
    float left = s.horizontal == UiHAlign::Left    ? rect.min.x
                 : s.horizontal == UiHAlign::Right ? rect.max().x - l.width
                                                   : rect.center().x - l.width * 0.5f;
    for (int i = l.begin; i < l.end; ++i) {
      UiTextCharacter& c = mesh.characters[i];
      const UiGlyph& g = glyphs[i];
      c.code = chars[i].code;
      c.sourceIndex = chars[i].sourceIndex;
      c.line = li;
      c.hasColor = chars[i].hasColor;
      c.markupColor = chars[i].color;
      c.pen = {left + pen[i], baseline};
      // bearing.y is the glyph's top above the baseline. With bearing 20, height 26 and ps 2, the
      // bottom lies 3 units below it.
      Vec2 lo{c.pen.x + g.bearing.x / ps, c.pen.y + (g.bearing.y - g.size.y) / ps};
      Vec2 hi = lo + g.size / ps;
      c.corners[0] = {lo.x, hi.y};
      c.corners[1] = hi;
      c.corners[2] = {hi.x, lo.y};
      c.corners[3] = lo;
      c.uvMin = g.uvMin;
      c.uvMax = g.uvMax;
      c.hasGlyph = g.size.x > 0 && g.size.y > 0 && !isBlank(c.code);
    }
    lineTop -= l.metrics.lineHeight / ps * s.lineSpacing;
  }
  return mesh;
}

}  // namespace

UiTextMesh layoutText(std::string_view text, const UiRect& rect, const UiTextSettings& settings,
                      UiFont& font) {
  uint64_t generation = font.atlasGeneration();
  UiTextMesh mesh = layoutOnce(text, rect, settings, font);
  // The atlas started over while this text was placed: the first glyphs' places are stale.
  if (font.atlasGeneration() != generation) mesh = layoutOnce(text, rect, settings, font);
  return mesh;
}

}  // namespace eng
