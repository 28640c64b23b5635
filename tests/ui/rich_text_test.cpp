#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace eng;

namespace {
std::string flags(const std::vector<UiRichChar>& chars) {
  std::string s;
  for (const UiRichChar& c : chars) s += c.bold && c.italic ? 'X' : c.bold ? 'B' : c.italic ? 'I' : '.';
  return s;
}
}  // namespace

TEST(RichText, NestedStylesOpenAndCloseInOrder) {
  auto chars = parseRichText("<b>Hi <i>there</i></b> you", 40);
  EXPECT_EQ(plainText(chars), U"Hi there you");
  EXPECT_EQ(flags(chars), "BBBXXXXX....");
  EXPECT_EQ(chars[3].sourceIndex, 9);  // 't', after "<b>Hi <i>"

  chars = parseRichText("<color=#FF0000>a<color=#00FF0080>b</color>c</color>d", 40);
  ASSERT_EQ(plainText(chars), U"abcd");
  EXPECT_EQ(chars[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(chars[1].color, Color(0, 1, 0, 128 / 255.f));
  EXPECT_EQ(chars[2].color, Color(1, 0, 0, 1));
  EXPECT_FALSE(chars[3].hasColor);

  chars = parseRichText("<size=20>a<size=50%>b</size></size>c<color=red>d", 40);
  EXPECT_FLOAT_EQ(chars[0].size, 20);
  EXPECT_FLOAT_EQ(chars[1].size, 10);  // a percentage of the size around it
  EXPECT_FLOAT_EQ(chars[2].size, 40);
  EXPECT_EQ(chars[3].color, Color(1, 0, 0, 1));  // left open: runs to the end
}

TEST(RichText, BadMarkupIsShownAsWritten) {
  const char* cases[] = {
      "<foo>x", "<color=#GG0000>x", "<color=#FF00>x", "</b>x", "<b=1>x", "<size=big>x",
      "<b", "a < b > c", "<color=#FF0000", "</color>", "<>",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    auto chars = parseRichText(text, 40);
    std::u32string expected;
    for (const char* p = text; *p; ++p) expected.push_back(static_cast<char32_t>(*p));
    EXPECT_EQ(plainText(chars), expected);
  }
  // A broken tag does not swallow a good one after it.
  EXPECT_EQ(plainText(parseRichText("<b<i>x</i>", 40)), U"<bx");
  // With markup off, even good tags are text.
  EXPECT_EQ(plainText(parseRichText("<b>x</b>", 40, false)), U"<b>x</b>");
  // A typewriter cut mid-tag shows the half tag.
  EXPECT_EQ(plainText(parseRichText("ab<col", 40)), U"ab<col");
}

TEST(RichText, Utf8AndBrokenBytes) {
  auto chars = parseRichText("\xC2\xA1Hola \xE2\x82\xAC", 40);
  EXPECT_EQ(plainText(chars), U"\u00A1Hola \u20AC");
  EXPECT_EQ(chars[1].sourceIndex, 2);
  EXPECT_EQ(plainText(parseRichText("a\xFF" "b\xE2\x82", 40)), U"a\uFFFDb\uFFFD\uFFFD");
}
