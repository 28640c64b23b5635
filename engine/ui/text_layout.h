#pragma once
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/texture.h"
#include "engine/ui/rect.h"

namespace eng {

class UiFont;

enum class UiHAlign { Left, Center, Right };
enum class UiVAlign { Top, Middle, Bottom };

// One character of a laid-out label. Effects may move its corners and tint it; the label keeps
// those changes until it is laid out again.
struct UiTextCharacter {
  char32_t code = 0;
  int sourceIndex = 0;  // byte offset in the label's text
  int line = 0;
  bool hasGlyph = false;  // false for blanks and line breaks
  Vec2 pen{0, 0};         // the pen position on the baseline, in the label's plane
  Vec2 corners[4];        // top-left, top-right, bottom-right, bottom-left, label's plane
  Vec2 uvMin{0, 0}, uvMax{0, 0};
  bool hasColor = false;  // from <color>
  Color markupColor;
  Color tint{1, 1, 1, 1};
};

struct UiTextMesh {
  std::vector<UiTextCharacter> characters;
  int lineCount = 0;
  Vec2 extent{0, 0};  // the widest line and the height of all lines, canvas units
  const Texture2D* atlas = nullptr;
};

struct UiTextSettings {
  float fontSize = 36;
  UiHAlign horizontal = UiHAlign::Left;
  UiVAlign vertical = UiVAlign::Top;
  bool wrap = true;
  bool markup = true;
  float lineSpacing = 1;
  float pixelScale = 1;  // screen pixels per canvas unit; glyphs are rasterised at this size
};

// Lays the text out in a rectangle: markup read, words wrapped at the rectangle's width (a word
// longer than a line is broken), lines aligned. Overflowing text runs past the rectangle.
UiTextMesh layoutText(std::string_view text, const UiRect& rect, const UiTextSettings& settings,
                      UiFont& font);

}  // namespace eng
