#pragma once
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// One character of a label after its markup is read.
struct UiRichChar {
  char32_t code = 0;
  int sourceIndex = 0;  // byte offset of the character in the label's text
  bool bold = false;
  bool italic = false;
  float size = 0;  // font size, canvas units
  bool hasColor = false;
  Color color;
};

// Reads the markup <b>, <i>, <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <size=N> and
// <size=N%>, each closed by its </tag>, nested to any depth. Anything that is not well-formed
// markup (an unknown tag, a bad value, a closing tag with nothing open) stays in the text as it
// was written, so a designer sees the mistake. UTF-8; a broken byte becomes U+FFFD. With
// `markup` off every character is literal.
std::vector<UiRichChar> parseRichText(std::string_view text, float fontSize, bool markup = true);

// The text without its markup.
std::u32string plainText(const std::vector<UiRichChar>& chars);

}  // namespace eng
