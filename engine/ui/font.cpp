/*
 * Turns characters into drawable glyphs with FreeType, rendering each on first request. `glyph`
 * looks in a cache, and on a miss picks a face, renders the outline, packs the bitmap into the
 * atlas and stores its metrics and texture coordinates. The faces, the atlas and the cache share
 * one state in `Faces`, and cached coordinates hold for a single atlas generation. Since a `glyph`
 * call can restart the atlas, a caller that keeps glyphs has to compare `atlasGeneration` after
 * its calls, not before them.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/ui/glyph_atlas.h"

namespace eng {

struct UiFont::Faces {
  FT_Library library = nullptr;
  FT_Face face[4] = {};  // regular, bold, italic, bold italic
  // The size last set on each face. Zero means not set yet; requested sizes are at least 1, so the
  // first use sets one.
  int currentSize[4] = {};
  FT_Face fallback = nullptr;
  int fallbackSize = 0;
  UiGlyphAtlas atlas;
  std::unordered_map<uint64_t, UiGlyph> glyphs;
  // The atlas generation that the cached texture coordinates belong to.
  uint64_t glyphsGeneration = 0;

  // A face set to a pixel size, and whether the style has to be made from it.
  FT_Face sized(int style, int pixelSize, bool& synthBold, bool& synthItalic) {
    // The style is a bit mask, 1 for bold and 2 for italic, and indexes `face`. Without a bold
    // italic file, style 3 uses face 0 and sets both flags, even when a bold face is loaded. The
    // result is null when the regular face is needed and absent.
    int use = face[style] ? style : 0;
    synthBold = (style & 1) && !face[style];
    synthItalic = (style & 2) && !face[style];
    if (face[use] && currentSize[use] != pixelSize) {
      FT_Set_Pixel_Sizes(face[use], 0, static_cast<FT_UInt>(pixelSize));
      currentSize[use] = pixelSize;
    }
    return face[use];
  }

  // The fallback at a pixel size, or none; its styles are always made from its regular face.
  FT_Face sizedFallback(int pixelSize) {
    if (fallback && fallbackSize != pixelSize) {
      FT_Set_Pixel_Sizes(fallback, 0, static_cast<FT_UInt>(pixelSize));
      fallbackSize = pixelSize;
    }
    return fallback;
  }
};

UiFont::UiFont(const Files& files) : faces_(std::make_unique<Faces>()) {
  if (FT_Init_FreeType(&faces_->library) != 0) {
    log::error("UiFont: FreeType could not start; text will not show");
    // With no library every face stays null, which the other methods handle as a font that takes
    // up space and shows nothing.
    faces_->library = nullptr;
    return;
  }
  const std::string* paths[4] = {&files.regular, &files.bold, &files.italic, &files.boldItalic};
  const char* styles[4] = {"regular", "bold", "italic", "bold italic"};
  for (int s = 0; s < 4; ++s) {
    if (paths[s]->empty()) continue;
    if (FT_New_Face(faces_->library, paths[s]->c_str(), 0, &faces_->face[s]) != 0) {
      // Null is what `sized` and `loaded` test for, so a failed open must leave it.
      faces_->face[s] = nullptr;
      if (s == 0)
        log::error("UiFont: cannot read the font file " + *paths[s] + "; text will not show");
      else
        log::warning(fmt::format("UiFont: cannot read the {} font file {}; that style is made from the regular "
                                 "face and looks rougher", styles[s], *paths[s]));
    }
  }
  if (!files.fallback.empty() && FT_New_Face(faces_->library, files.fallback.c_str(), 0, &faces_->fallback) != 0) {
    faces_->fallback = nullptr;
    log::warning("UiFont: cannot read the fallback font file " + files.fallback + "; letters the face lacks will not show");
  }
}

// The faces go before the library: closing the library frees the faces it still owns, and their
// pointers would then dangle.
UiFont::~UiFont() {
  for (FT_Face f : faces_->face)
    if (f) FT_Done_Face(f);
  if (faces_->fallback) FT_Done_Face(faces_->fallback);
  if (faces_->library) FT_Done_FreeType(faces_->library);
}

UiFont& UiFont::standard() {
  static UiFont font({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"});
  return font;
}

bool UiFont::loaded() const { return faces_->face[0] != nullptr; }

bool UiFont::covers(char32_t code) const {
  const Faces& fs = *faces_;
  // FreeType answers index 0 for a character that a face lacks.
  return (fs.face[0] && FT_Get_Char_Index(fs.face[0], code) != 0) || (fs.fallback && FT_Get_Char_Index(fs.fallback, code) != 0);
}
const Texture2D& UiFont::atlas() const { return faces_->atlas.texture(); }
uint64_t UiFont::atlasGeneration() const { return faces_->atlas.generation(); }

UiLineMetrics UiFont::lineMetrics(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 1024);
  bool b, i;
  FT_Face f = faces_->sized(0, pixelSize, b, i);
  float px = static_cast<float>(pixelSize);
  // Plain proportions keep lines apart without a face: at 20 pixels, 16 up, 4 down and 24 between
  // baselines.
  if (!f) return {px * 0.8f, px * -0.2f, px * 1.2f};
  const FT_Size_Metrics& m = f->size->metrics;
  // FreeType gives these in 1/64 pixel, so 1216 means 19 pixels.
  return {m.ascender / 64.f, m.descender / 64.f, m.height / 64.f};
}

UiGlyph UiFont::glyph(char32_t code, bool bold, bool italic, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 1024);
  Faces& fs = *faces_;
  if (fs.glyphsGeneration != fs.atlas.generation()) {
    fs.glyphs.clear();
    fs.glyphsGeneration = fs.atlas.generation();
  }
  int style = (bold ? 1 : 0) | (italic ? 2 : 0);
  // Size and style share the low 16 bits: the clamp keeps them to 1024 * 4 + 3 = 4099 at most, so
  // they can't run into the character. Bold 'A' (65) at 16 pixels gives 65 * 65536 + 64 + 1 =
  // 4259905.
  uint64_t key = (static_cast<uint64_t>(code) << 16) | (static_cast<uint64_t>(pixelSize) << 2) |
                 static_cast<uint64_t>(style);
  if (auto it = fs.glyphs.find(key); it != fs.glyphs.end()) return it->second;

  UiGlyph g;
  bool synthBold, synthItalic;
  FT_Face f = fs.sized(style, pixelSize, synthBold, synthItalic);
  if (!f) {
    g.advance = pixelSize * 0.5f;
    return fs.glyphs[key] = g;
  }
  FT_UInt index = FT_Get_Char_Index(f, code);
  // If the fallback lacks the character too, index 0 stays and the first face's own
  // missing-character glyph is drawn.
  if (index == 0) {
    if (FT_Face other = fs.sizedFallback(pixelSize); other && FT_Get_Char_Index(other, code) != 0) {
      f = other;
      index = FT_Get_Char_Index(f, code);
      synthBold = bold;
      synthItalic = italic;
    }
  }
  // A glyph that fails to load is cached as blank, so it isn't tried again until the cache is
  // cleared.
  if (FT_Load_Glyph(f, index, FT_LOAD_TARGET_LIGHT) != 0) return fs.glyphs[key] = g;
  FT_GlyphSlot slot = f->glyph;
  // Slanting and emboldening reshape the outline, so they come before rendering. Emboldening can
  // also widen the advance, which is why that is read afterwards.
  if (synthItalic) FT_GlyphSlot_Oblique(slot);
  if (synthBold) FT_GlyphSlot_Embolden(slot);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return fs.glyphs[key] = g;
  g.advance = slot->advance.x / 64.f;
  const FT_Bitmap& bmp = slot->bitmap;
  int w = static_cast<int>(bmp.width), h = static_cast<int>(bmp.rows);
  // A space has an advance but no bitmap, and takes no room in the atlas.
  if (w > 0 && h > 0) {
    int x = 0, y = 0;
    if (!fs.atlas.reserve(w, h, x, y)) {
      // The glyphs placed so far are dropped with the old atlas; callers see the new generation
      // and lay their text out again.
      fs.atlas.restart();
      fs.glyphs.clear();
      // Matching the generation now keeps the next call from clearing the glyph about to be
      // stored.
      fs.glyphsGeneration = fs.atlas.generation();
      if (!fs.atlas.reserve(w, h, x, y)) return g;  // larger than the whole atlas
    }
    fs.atlas.write(x, y, w, h, bmp.buffer, bmp.pitch);
    // Read after any restart, as the texture may have grown. In a 512 atlas, a 16 pixel wide glyph
    // at x = 64 spans 0.125 to 0.15625.
    float size = static_cast<float>(fs.atlas.texture().width());
    g.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.uvMin = Vec2(static_cast<float>(x), static_cast<float>(y)) / size;
    g.uvMax = Vec2(static_cast<float>(x + w), static_cast<float>(y + h)) / size;
  }
  return fs.glyphs[key] = g;
}

}  // namespace eng
