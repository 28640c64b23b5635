/*
 * Turns UTF-8 text with optional b, i, color and size tags into a flat list of characters, each
 * carrying its resolved style. The parser walks the bytes once: a valid tag changes the running
 * style and yields no character, and everything else is decoded and stamped with the style of that
 * moment. Tags that do not parse stay in the text as typed, so bad markup loses nothing.
 */
#include "engine/ui/rich_text.h"

#include <charconv>
#include <optional>
#include <string>

namespace eng {
namespace {

// Decodes one UTF-8 character at `i`, moving `i` past it.
char32_t decode(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start a
  // character.
  int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + extra >= s.size()) {
    // Only one byte is skipped on bad or cut-off input, so the caller always advances and the next
    // byte gets its own chance to start a character.
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits. For C3 A9 that is 3, and the next byte adds 0x29, giving
  // 0xE9.
  char32_t c = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char n = byte(i + k);
    if ((n & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (n & 0x3F);
  }
  i += extra + 1;
  return c;
}

std::optional<float> hexByte(std::string_view s) {
  unsigned v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  // Both digits must be used up, so "1g" is refused rather than read as 1.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return static_cast<float>(v) / 255.f;
}

std::optional<Color> parseColor(std::string_view v) {
  // Quotes around the value are optional, but only as a pair.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    Color c;
    float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
    for (size_t k = 0; k * 2 < v.size(); ++k) {
      std::optional<float> f = hexByte(v.substr(k * 2, 2));
      if (!f) return std::nullopt;
      *channels[k] = *f;
    }
    return c;
  }
  struct Named {
    std::string_view name;
    Color color;
  };
  static const Named names[] = {
      {"white", {1, 1, 1}},    {"black", {0, 0, 0}},          {"red", {1, 0, 0}},
      {"green", {0, 1, 0}},    {"blue", {0, 0, 1}},           {"yellow", {1, 0.92f, 0.016f}},
      {"orange", {1, 0.5f, 0}}, {"purple", {0.63f, 0.13f, 0.94f}}, {"grey", {0.5f, 0.5f, 0.5f}},
  };
  for (const Named& n : names)
    if (v == n.name) return n.color;
  return std::nullopt;
}

std::optional<float> parseSize(std::string_view v, float base) {
  bool percent = !v.empty() && v.back() == '%';
  if (percent) v.remove_suffix(1);
  float f = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
  if (ec != std::errc() || p != v.data() + v.size() || f < 0) return std::nullopt;
  // With a base of 40, "50%" gives 20 and "50" gives 50.
  return percent ? base * f / 100.f : f;
}

// The style in force while parsing. Bold and italic count their nesting, so an inner closing tag
// does not end the outer one; colours and sizes are stacks whose top applies. The four are
// independent, so tags of different kinds may close in any order.
struct Style {
  int bold = 0, italic = 0;
  std::vector<Color> colors;
  std::vector<float> sizes;
};

// Applies the tag between '<' and '>' if it is one; false leaves it to be shown as text.
bool applyTag(std::string_view tag, Style& st, float base) {
  bool closing = !tag.empty() && tag[0] == '/';
  if (closing) tag.remove_prefix(1);
  std::string_view name = tag, value;
  if (size_t eq = tag.find('='); eq != std::string_view::npos) {
    name = tag.substr(0, eq);
    value = tag.substr(eq + 1);
  }
  if (closing && !value.empty()) return false;
  if (name == "b" || name == "i") {
    int& depth = name == "b" ? st.bold : st.italic;
    // A closing tag with nothing open is refused and shows up as text.
    if (!value.empty() || (closing && depth == 0)) return false;
    depth += closing ? -1 : 1;
    return true;
  }
  if (name == "color") {
    if (closing) {
      if (st.colors.empty()) return false;
      st.colors.pop_back();
      return true;
    }
    std::optional<Color> c = parseColor(value);
    // The stack grows only for a valid colour, so a refused tag leaves the style as it was.
    if (c) st.colors.push_back(*c);
    return c.has_value();
  }
  if (name == "size") {
    if (closing) {
      if (st.sizes.empty()) return false;
      st.sizes.pop_back();
      return true;
    }
    // Percentages build on the enclosing size: at font size 40, a 50% tag inside another 50% tag
    // gives 10.
    std::optional<float> v = parseSize(value, st.sizes.empty() ? base : st.sizes.back());
    if (v) st.sizes.push_back(*v);
    return v.has_value();
  }
  return false;
}

}  // namespace

std::vector<UiRichChar> parseRichText(std::string_view text, float fontSize, bool markup) {
  std::vector<UiRichChar> out;
  // Each character takes at least one byte, so the byte count is enough room.
  out.reserve(text.size());
  Style st;
  size_t i = 0;
  while (i < text.size()) {
    if (markup && text[i] == '<') {
      size_t end = text.find('>', i + 1);
      size_t nextOpen = text.find('<', i + 1);
      // Another '<' before the '>' means this one is plain text: in "a < <b>" the first is shown
      // and the second starts the tag. With no later '<', nextOpen is npos, the largest value, and
      // the test passes.
      if (end != std::string_view::npos && end < nextOpen &&
          applyTag(text.substr(i + 1, end - i - 1), st, fontSize)) {
        i = end + 1;
        continue;
      }
    }
    UiRichChar c;
    // The byte offset in the marked-up text, taken before decode moves i on.
    c.sourceIndex = static_cast<int>(i);
    c.code = decode(text, i);
    c.bold = st.bold > 0;
    c.italic = st.italic > 0;
    c.size = st.sizes.empty() ? fontSize : st.sizes.back();
    c.hasColor = !st.colors.empty();
    if (c.hasColor) c.color = st.colors.back();
    out.push_back(c);
  }
  return out;
}

// Gives one code per entry, so an index into the result is also an index into chars.
std::u32string plainText(const std::vector<UiRichChar>& chars) {
  std::u32string s;
  s.reserve(chars.size());
  for (const UiRichChar& c : chars) s.push_back(c.code);
  return s;
}

}  // namespace eng
