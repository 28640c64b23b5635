#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/texture.h"

namespace eng {

// A glyph's metrics at one pixel size, and where its bitmap sits in the atlas.
struct UiGlyph {
  float advance = 0;    // pixels to the next pen position
  Vec2 bearing{0, 0};   // from the pen on the baseline to the bitmap's top-left, y up
  Vec2 size{0, 0};      // bitmap size in pixels; zero for blanks
  Vec2 uvMin{0, 0};
  Vec2 uvMax{0, 0};
};

struct UiLineMetrics {
  float ascender = 0;   // pixels above the baseline
  float descender = 0;  // pixels below it, negative
  float lineHeight = 0; // baseline to baseline
};

// A typeface in four styles, rasterised on demand into one shared glyph atlas. A style without a
// file of its own is made from the regular one (slanted, emboldened). A letter the face lacks
// (a display face without accents, say) is taken from `fallback`, a face of the same manner,
// when there is one. A missing regular file is reported once; text then takes up space but
// shows nothing.
class UiFont {
 public:
  struct Files {
    std::string regular, bold, italic, boldItalic;
    std::string fallback;
  };

  explicit UiFont(const Files& files);
  ~UiFont();
  UiFont(const UiFont&) = delete;
  UiFont& operator=(const UiFont&) = delete;

  // DejaVu Sans, the game's typeface.
  static UiFont& standard();

  bool loaded() const;
  // Whether the face, or its fallback, draws `code`.
  bool covers(char32_t code) const;
  UiGlyph glyph(char32_t code, bool bold, bool italic, int pixelSize);
  UiLineMetrics lineMetrics(int pixelSize);

  const Texture2D& atlas() const;
  // Moves on whenever glyphs placed earlier may have moved in the atlas.
  uint64_t atlasGeneration() const;

 private:
  struct Faces;
  std::unique_ptr<Faces> faces_;
};

}  // namespace eng
