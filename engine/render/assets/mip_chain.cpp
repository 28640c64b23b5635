#include "engine/render/assets/mip_chain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {
namespace {

const std::array<float, 256>& srgbToLinear() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const float c = i / 255.f;
      t[i] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    return t;
  }();
  return table;
}

// The stored number whose light is nearest to `linear`.
uint8_t linearToSrgb(float linear) {
  const auto& t = srgbToLinear();
  const auto above = std::lower_bound(t.begin(), t.end(), linear);
  if (above == t.begin()) return 0;
  if (above == t.end()) return 255;
  const auto below = above - 1;
  return static_cast<uint8_t>((linear - *below <= *above - linear ? below : above) - t.begin());
}

}  // namespace

MipLevel halve(const uint8_t* rgba, int width, int height, bool srgb) {
  MipLevel d;
  d.width = std::max(width / 2, 1);
  d.height = std::max(height / 2, 1);
  d.rgba.resize(static_cast<size_t>(d.width) * d.height * 4);
  const auto& toLinear = srgbToLinear();
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      // A lone last row or column of an odd size is left out of the level below; GL leaves
      // such sizes to the driver, and a 1-texel side stays as it is.
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
      const uint8_t* texels[4] = {&rgba[(static_cast<size_t>(y0) * width + x0) * 4], &rgba[(static_cast<size_t>(y0) * width + x1) * 4],
                                  &rgba[(static_cast<size_t>(y1) * width + x0) * 4], &rgba[(static_cast<size_t>(y1) * width + x1) * 4]};
      uint8_t* out = &d.rgba[(static_cast<size_t>(y) * d.width + x) * 4];
      for (int c = 0; c < 4; ++c) {
        if (srgb && c < 3) {
          float sum = 0;
          for (const uint8_t* t : texels) sum += toLinear[t[c]];
          out[c] = linearToSrgb(sum * 0.25f);
        } else {
          int sum = 2;  // rounds to nearest
          for (const uint8_t* t : texels) sum += t[c];
          out[c] = static_cast<uint8_t>(sum / 4);
        }
      }
    }
  return d;
}

}  // namespace eng
