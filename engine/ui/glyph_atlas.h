#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/texture.h"

namespace eng {

// One texture that holds rasterised glyphs side by side, packed in shelves. When it is full it
// doubles in size (up to a limit, then it starts over); either way every glyph has to be placed
// again, which `generation` tells. Earlier textures stay alive so that nothing drawn this frame
// points at freed memory.
class UiGlyphAtlas {
 public:
  static constexpr int kMaxSize = 4096;

  explicit UiGlyphAtlas(int size = 512);

  // Finds room for a w x h bitmap; false when the atlas is full.
  bool reserve(int w, int h, int& x, int& y);
  // Copies an 8-bit coverage bitmap (rows top-down) into the reserved area at (x, y).
  void write(int x, int y, int w, int h, const uint8_t* rows, int pitch);
  // Makes room for everything again: a larger texture, or the same size emptied.
  void restart();

  const Texture2D& texture() const { return *texture_; }
  uint64_t generation() const { return generation_; }

 private:
  void start(int size);

  std::unique_ptr<Texture2D> texture_;
  std::vector<std::unique_ptr<Texture2D>> retired_;
  uint64_t generation_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace eng
