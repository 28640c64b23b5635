#pragma once
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/texture.h"

namespace eng {

// What the interface hands the renderer each frame: textured, tinted quads in screen pixels
// (origin top-left, y down), in drawing order. Glyphs come as quads on the font atlas texture.
struct UiQuad {
  Vec2 corners[4];  // top-left, top-right, bottom-right, bottom-left; rotation allowed
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
  Color color;
  const Texture2D* texture = nullptr;  // null: a plain coloured quad
  // Set for the raw images that show what a camera renders into a texture.
  uint32_t renderTextureId = 0;
  // Set for the pieces of a radially filled image, whose corners are not the corners of the uv
  // rectangle: the texture coordinate of each corner, in the order of `corners`.
  bool hasCornerUvs = false;
  Vec2 cornerUvs[4] = {};
};

struct UiDrawList {
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<UiQuad> quads;
  void clear() { quads.clear(); }
};

}  // namespace eng
