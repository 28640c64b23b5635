#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// Identifies a texture for GPU caches; never reused, unlike an address. A copied or assigned
// texture is a texture of its own, so it takes a new one.
class TextureSerial {
 public:
  TextureSerial() : value_(next()) {}
  TextureSerial(const TextureSerial&) : value_(next()) {}
  TextureSerial& operator=(const TextureSerial&) {
    value_ = next();
    return *this;
  }
  uint64_t value() const { return value_; }

 private:
  static uint64_t next();
  uint64_t value_;
};

// A writable RGBA8 texture kept on the CPU. Whoever draws it (the renderer, when one runs)
// uploads it again whenever `version()` has moved on since its last upload.
class Texture2D {
 public:
  enum class Filter { Point, Bilinear };
  enum class Wrap { Clamp, Repeat };

  Texture2D(int width, int height, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }

  // Row 0 is the bottom row, as texture coordinates have it.
  void setPixel(int x, int y, const Color& c);
  Color getPixel(int x, int y) const;
  void fill(const Color& c);
  // The fast path for code that draws texel by texel: a colour packed once, then plain stores.
  static uint32_t pack(const Color& c);
  void setPixelPacked(int x, int y, uint32_t rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::memcpy(&pixels_[(static_cast<size_t>(y) * width_ + x) * 4], &rgba, 4);
  }
  uint8_t* data() { return pixels_.data(); }
  const uint8_t* data() const { return pixels_.data(); }

  // Marks the pixels as changed so that the next draw uploads them.
  void apply() { ++version_; }
  uint64_t version() const { return version_; }
  uint64_t serial() const { return serial_.value(); }

  Filter filter = Filter::Bilinear;
  Wrap wrap = Wrap::Repeat;

 private:
  int width_, height_;
  std::string name_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  TextureSerial serial_;
};

// A volume texture of RGBA8 voxels, x fastest, then y, then z.
class Texture3D {
 public:
  Texture3D(int width, int height, int depth, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  const std::string& name() const { return name_; }

  void setVoxel(int x, int y, int z, const Color& c);
  Color getVoxel(int x, int y, int z) const;
  uint8_t* data() { return voxels_.data(); }
  const uint8_t* data() const { return voxels_.data(); }

  void apply() { ++version_; }
  uint64_t version() const { return version_; }
  uint64_t serial() const { return serial_.value(); }

  Texture2D::Wrap wrap = Texture2D::Wrap::Repeat;

 private:
  int width_, height_, depth_;
  std::string name_;
  std::vector<uint8_t> voxels_;
  uint64_t version_ = 1;
  TextureSerial serial_;
};

}  // namespace eng
