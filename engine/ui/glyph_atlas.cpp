/*
 * Packs glyph bitmaps into one texture in shelves, each filled left to right and the next starting
 * above the tallest glyph of the last. A caller reserves a spot and writes into it; once a reserve
 * fails, a restart empties the shelves and moves the generation on, so every earlier position is
 * void.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>

namespace eng {
namespace {
constexpr int kPadding = 1;  // keeps bilinear filtering from bleeding into neighbours
}

UiGlyphAtlas::UiGlyphAtlas(int size) { start(std::clamp(size, 64, kMaxSize)); }

void UiGlyphAtlas::start(int size) {
  if (texture_) retired_.push_back(std::move(texture_));
  texture_ = std::make_unique<Texture2D>(size, size, "glyph atlas");
  texture_->filter = Texture2D::Filter::Bilinear;
  texture_->wrap = Texture2D::Wrap::Clamp;
  // White everywhere, so that filtered edges fade out rather than darken.
  texture_->fill({1, 1, 1, 0});
  texture_->apply();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
}

void UiGlyphAtlas::restart() {
  int size = texture_->width();
  if (size < kMaxSize) {
    start(size * 2);
    return;
  }
  texture_->fill({1, 1, 1, 0});
  texture_->apply();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
}

bool UiGlyphAtlas::reserve(int w, int h, int& x, int& y) {
  int size = texture_->width();
  int pw = w + kPadding, ph = h + kPadding;
  // The padding counts too: in a 512 texture a glyph 512 wide needs 513 and fails even when
  // nothing is placed.
  if (pw > size || ph > size) return false;
  if (shelfX_ + pw > size) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + ph > size) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += pw;
  shelfHeight_ = std::max(shelfHeight_, ph);
  return true;
}

void UiGlyphAtlas::write(int x, int y, int w, int h, const uint8_t* rows, int pitch) {
  int size = texture_->width();
  uint8_t* px = texture_->data();
  for (int row = 0; row < h; ++row) {
    // Texture rows count from the bottom; the glyph's first row is its top.
    int ty = y + (h - 1 - row);
    for (int col = 0; col < w; ++col) {
      uint8_t* p = px + (static_cast<size_t>(ty) * size + x + col) * 4;
      // Coverage goes into alpha alone; the colour stays white like the empty area around it.
      p[0] = p[1] = p[2] = 255;
      p[3] = rows[row * pitch + col];
    }
  }
  texture_->apply();
}

}  // namespace eng
