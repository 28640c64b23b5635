#pragma once
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/texture.h"

namespace eng {

class UiFont;

// Words written into a texture rather than laid over the screen: a room's name on a drawn floor
// plan, a stamp on a folder, a tag on a key. One line, no markup.

// The line's width in pixels at `pixelSize`.
float measureTextLine(UiFont& font, std::string_view utf8, int pixelSize, bool bold = false);

// Writes the line with its baseline starting at `pen` (pixels, y up from the texture's bottom
// row), `ink` blended over what is there by each glyph's coverage times the ink's alpha.
// Whatever falls outside the texture is left out.
void paintTextLine(Texture2D& target, UiFont& font, std::string_view utf8, int pixelSize, Vec2 pen, const Color& ink,
                   bool bold = false);

// The same, centred on `centre` both ways (on the line's ascender and descender).
void paintTextCentred(Texture2D& target, UiFont& font, std::string_view utf8, int pixelSize, Vec2 centre,
                      const Color& ink, bool bold = false);

}  // namespace eng
