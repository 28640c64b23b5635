/*
 * Converts between float colours and the four-bytes-per-texel storage of 2D and 3D textures.
 * Writes outside the texture are dropped, while reads outside it are clamped to the nearest edge.
 * None of the writes here touch the version, so apply() has to follow a batch of them before a
 * renderer notices.
 */
#include "engine/core/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace eng {

uint64_t TextureSerial::next() {
  // One count for 2D and 3D textures alike; textures may be made on a loader's worker.
  static std::atomic<uint64_t> counter{1};
  return counter++;
}

namespace {
// Clamps first, then rounds to nearest: 0.5 becomes 127.5 and is stored as 128, and 1.7 is stored
// as 255.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
void store(uint8_t* p, const Color& c) {
  p[0] = toByte(c.r);
  p[1] = toByte(c.g);
  p[2] = toByte(c.b);
  p[3] = toByte(c.a);
}
Color load(const uint8_t* p) { return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f}; }
}  // namespace

// Sizes below 1 become 1, so there is always a texel for getPixel() to clamp to. The buffer starts
// as transparent black.
Texture2D::Texture2D(int width, int height, std::string name)
    : width_(std::max(1, width)), height_(std::max(1, height)), name_(std::move(name)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

void Texture2D::setPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  store(&pixels_[(static_cast<size_t>(y) * width_ + x) * 4], c);
}

Color Texture2D::getPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return load(&pixels_[(static_cast<size_t>(y) * width_ + x) * 4]);
}

uint32_t Texture2D::pack(const Color& c) {
  uint8_t px[4];
  store(px, c);
  uint32_t v;
  // Copying the bytes keeps r, g, b, a in memory order on any endianness, which setPixelPacked()
  // and fill() rely on.
  std::memcpy(&v, px, 4);
  return v;
}

void Texture2D::fill(const Color& c) {
  const uint32_t v = pack(c);
  if (v == 0) {
    std::memset(pixels_.data(), 0, pixels_.size());
    return;
  }
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], &v, 4);
}

Texture3D::Texture3D(int width, int height, int depth, std::string name)
    : width_(std::max(1, width)), height_(std::max(1, height)), depth_(std::max(1, depth)),
      name_(std::move(name)), voxels_(static_cast<size_t>(width_) * height_ * depth_ * 4, 0) {}

void Texture3D::setVoxel(int x, int y, int z, const Color& c) {
  if (x < 0 || y < 0 || z < 0 || x >= width_ || y >= height_ || z >= depth_) return;
  // With width 4 and height 3, voxel (1, 2, 1) starts at byte ((1 * 3 + 2) * 4 + 1) * 4 = 84.
  store(&voxels_[((static_cast<size_t>(z) * height_ + y) * width_ + x) * 4], c);
}

Color Texture3D::getVoxel(int x, int y, int z) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  z = std::clamp(z, 0, depth_ - 1);
  return load(&voxels_[((static_cast<size_t>(z) * height_ + y) * width_ + x) * 4]);
}

}  // namespace eng
