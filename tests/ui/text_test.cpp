/*
 * Checks how a label wraps, aligns, hides, tints and scales its characters, how a font copes with
 * missing files, and how the glyph atlas grows. The label tests change a property and then read
 * mesh() or preferredSize(), which answer for the new state without an explicit rebuild, or draw
 * the canvas and compare the quads. Mesh positions are in canvas units around the label's centre
 * with y up, while drawn quads are in pixels with y down. Edits made to a mesh last until the text
 * is laid out again.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/glyph_atlas.h"
#include "ui_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {
// A 400 x 200 label in the middle of a 1920 x 1080 screen: x 760..1160, y 440..640 (y up).
struct Labels : UiFixture {
  // The reference stays valid when more elements are added, because the fixture keeps them in a
  // deque, which does not move its items when it grows at the end.
  UiElement& e = add({0, 0}, {400, 200}, "label");
  UiText label;
  Labels() {
    e.setGraphic(&label);
    label.fontSize = 40;
    // Gives the element its rectangle before a test reads the mesh, since wrapping and alignment
    // depend on its 400 x 200 size.
    ui.layout();
  }
  std::vector<int> lines() {
    std::vector<int> out;
    for (const UiTextCharacter& c : label.mesh().characters) out.push_back(c.line);
    return out;
  }
  float right(const UiTextCharacter& c) { return c.corners[1].x; }
};
}  // namespace

TEST_F(Labels, TheStandardFontLoads) { EXPECT_TRUE(UiFont::standard().loaded()); }

TEST_F(Labels, WordsWrapAtTheWidthAndLongWordsBreak) {
  label.text = "alpha beta gamma delta epsilon zeta";
  const auto& chars = label.mesh().characters;
  // 30 letters and 5 blanks: a blank has its own entry in the mesh even though it draws nothing,
  // so indices into the text and the mesh agree.
  ASSERT_EQ(chars.size(), 35u);
  EXPECT_GT(label.mesh().lineCount, 1);
  for (const UiTextCharacter& c : chars) EXPECT_LE(right(c), 200.5f);  // rect x is -200..200
  // No word is split: each word's letters share a line.
  std::vector<int> l = lines();
  EXPECT_EQ(l[6], l[9]);    // b..a of "beta"
  EXPECT_EQ(l[11], l[15]);  // "gamma"
  // There is no blank to wrap at, so a second line can only come from breaking inside the word.
  label.text = "Supercalifragilisticexpialidocious";
  EXPECT_GT(label.mesh().lineCount, 1);
  label.wordWrap = false;
  EXPECT_EQ(label.mesh().lineCount, 1);
  label.text = "one\ntwo\n";
  EXPECT_EQ(label.mesh().lineCount, 3);
  EXPECT_EQ(lines()[4], 1);
}

TEST_F(Labels, AlignmentPlacesTheLine) {
  label.text = "Hello";
  const float first = label.mesh().characters.front().pen.x;
  EXPECT_FLOAT_EQ(first, -200);
  label.horizontalAlignment = UiHAlign::Right;
  // The pen of the first letter plus the width of the line must reach the right edge, at 200.
  EXPECT_NEAR(label.mesh().characters.front().pen.x + label.preferredSize().x, 200, 0.5f);
  label.horizontalAlignment = UiHAlign::Center;
  label.verticalAlignment = UiVAlign::Middle;
  float left = label.mesh().characters.front().pen.x;
  EXPECT_NEAR(left + label.preferredSize().x / 2, 0, 0.5f);
  const UiTextCharacter& h = label.mesh().characters.front();
  EXPECT_NEAR((h.corners[0].y + h.corners[3].y) / 2, 0, 12);  // roughly centred vertically
}

TEST_F(Labels, VisibleCharacterCountHidesWithoutMoving) {
  label.text = "<b>Hello</b> you";
  EXPECT_EQ(label.characterCount(), 9);  // markup not counted
  UiDrawList all = draw();
  EXPECT_EQ(all.quads.size(), 8u);  // the blank draws nothing
  label.maxVisibleCharacters = 3;
  UiDrawList some = draw();
  ASSERT_EQ(some.quads.size(), 3u);
  // The letters keep the places they have in the full text, so a typed label does not shift as it
  // grows.
  for (int i = 0; i < 3; ++i) expectNear(some.quads[i].corners[0], all.quads[i].corners[0]);
  EXPECT_FALSE(label.characterShown(3));
  label.maxVisibleCharacters = 0;
  EXPECT_TRUE(draw().quads.empty());
}

TEST_F(Labels, EffectsMoveAndTintSingleCharactersUntilTheTextChanges) {
  label.text = "abc";
  label.color = {1, 1, 1, 0.5f};
  UiDrawList before = draw();
  // The mesh must be up to date before it is edited, because a later layout would overwrite the
  // moved corners and the tint.
  label.forceMeshUpdate();
  UiTextMesh& m = label.mesh();
  for (Vec2& v : m.characters[1].corners) v.y += 10;
  m.characters[2].tint = {1, 0, 0, 1};
  UiDrawList after = draw();
  ASSERT_EQ(after.quads.size(), 3u);
  expectNear(after.quads[1].corners[0], before.quads[1].corners[0] - Vec2(0, 10));  // up is -y
  expectNear(after.quads[0].corners[0], before.quads[0].corners[0]);
  // The tint replaces the white, but the label's alpha of 0.5 still multiplies the tint's alpha of
  // 1.
  EXPECT_EQ(after.quads[2].color, Color(1, 0, 0, 0.5f));
  // A fade changes only the colour, so the effect stays; new text lays everything out again.
  label.color.a = 0.25f;
  expectNear(draw().quads[1].corners[0], after.quads[1].corners[0]);
  // Only the last letter differs, so the b belongs where it was before the edit. Finding it there
  // shows that the whole mesh was rebuilt.
  label.text = "abd";
  expectNear(draw().quads[1].corners[0], before.quads[1].corners[0]);
}

TEST_F(Labels, MarkupColourReplacesTheLabelColourButFadesWithIt) {
  label.text = "<color=#00FF00>a</color>b";
  label.color = {1, 1, 1, 0.5f};
  UiDrawList list = draw();
  ASSERT_EQ(list.quads.size(), 2u);
  EXPECT_EQ(list.quads[0].color, Color(0, 1, 0, 0.5f));
  EXPECT_EQ(list.quads[1].color, Color(1, 1, 1, 0.5f));
  EXPECT_EQ(list.quads[0].texture, &UiFont::standard().atlas());
  // Bold is a wider face; bad markup shows every character.
  label.text = "<b>WWW</b>";
  float bold = label.preferredSize().x;
  label.text = "WWW";
  EXPECT_GT(bold, label.preferredSize().x);
  label.text = "<foo>";
  EXPECT_EQ(draw().quads.size(), 5u);
}

TEST_F(Labels, GlyphsFollowTheScreenScale) {
  label.text = "abc";
  float canvasWidth = label.preferredSize().x;
  setScreen({3840, 2160});
  ui.layout();
  // Glyphs are rasterised twice as large, but the label keeps its size in canvas units.
  EXPECT_NEAR(label.preferredSize().x, canvasWidth, canvasWidth * 0.05f);
  // The screen has doubled from 1920 x 1080, so the drawn width in pixels must be twice the mesh
  // width in canvas units.
  EXPECT_NEAR(draw().quads[2].corners[1].x - draw().quads[0].corners[0].x,
              2 * (label.mesh().characters[2].corners[1].x - label.mesh().characters[0].corners[0].x),
              0.01f);
}

TEST(Font, AMissingFileIsReportedAndTextStillLaysOut) {
  LogCapture log;
  UiFont font({"/nonexistent/font.ttf", "", "", ""});
  EXPECT_FALSE(font.loaded());
  EXPECT_TRUE(log.contains(LogLevel::Error, "/nonexistent/font.ttf"));
  UiTextSettings s;
  UiTextMesh mesh = layoutText("ab", {{0, 0}, {100, 50}}, s, font);
  ASSERT_EQ(mesh.characters.size(), 2u);
  EXPECT_FALSE(mesh.characters[0].hasGlyph);
  // Without a glyph the pen still moves on, so the text keeps a width and the characters do not
  // pile up.
  EXPECT_GT(mesh.characters[1].pen.x, mesh.characters[0].pen.x);
}

TEST(Font, TheGamesFacesAreInstalledAndAMissingStyleIsReportedOnce) {
  LogCapture log;
  UiFont& standard = UiFont::standard();
  EXPECT_GT(standard.glyph(U'a', false, true, 24).size.x, 0);
  EXPECT_FALSE(log.contains(LogLevel::Warning, "UiFont")) << "the oblique faces come with the set-up";

  UiFont font({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "", "/nonexistent/Oblique.ttf", ""});
  ASSERT_TRUE(font.loaded());
  // The loop also visits the literal's terminating zero, making 14 requests for the slanted style.
  // Together they may report the missing file only once.
  for (char32_t c : U"slanted words") font.glyph(c, false, true, 24);
  EXPECT_GT(font.glyph(U'a', false, true, 24).size.x, 0) << "made from the regular face";
  EXPECT_EQ(log.count("/nonexistent/Oblique.ttf"), 1);
}

TEST(GlyphAtlas, GrowsWhenFullAndKeepsTheOldTextureAlive) {
  UiGlyphAtlas atlas(64);
  const Texture2D* first = &atlas.texture();
  uint64_t generation = atlas.generation();
  int x, y, placed = 0;
  while (atlas.reserve(15, 15, x, y)) ++placed;
  EXPECT_EQ(placed, 16);  // 4 x 4 with a pixel of padding each
  // A restart doubles the side from 64 to 128. The higher generation tells holders of glyph
  // positions that those no longer apply.
  atlas.restart();
  EXPECT_EQ(atlas.texture().width(), 128);
  EXPECT_GT(atlas.generation(), generation);
  EXPECT_EQ(first->width(), 64);  // still readable
  // 200 is wider than the new 128, so the request is refused; reserve() does not grow the atlas by
  // itself.
  EXPECT_FALSE(atlas.reserve(200, 10, x, y));
}
