#pragma once
#include <cstdint>
#include <vector>

namespace eng {

// One level of a texture's mip chain, RGBA8, row 0 at the bottom.
struct MipLevel {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// The level below a picture of width x height texels: half the size (at least one texel), each texel the mean of the 2 x 2
// under it. Colour in an sRGB texture is averaged as light, not as its stored numbers, or dark
// and light patterns grow darker at a distance; alpha is always averaged as it is.
// Made here rather than by the driver: software GL compiles a shader of its own the first time
// it makes mipmaps for each format, which held up the game's first frame by a quarter second.
MipLevel halve(const uint8_t* rgba, int width, int height, bool srgb);

}  // namespace eng
