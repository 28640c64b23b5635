#include "engine/render/assets/tiling_noise.h"

#include <cmath>

namespace eng {
namespace {

// Lattice values of one cell's corners; x and y are already wrapped into the period, so
// that a cell costs two wraps instead of eight.
uint32_t hashX(int x) { return static_cast<uint32_t>(x) * 0x8da6b343u; }
uint32_t hashY(int y) { return static_cast<uint32_t>(y) * 0xd8163841u; }
float lattice(uint32_t hx, uint32_t hy, uint32_t hs) {
  uint32_t h = hx ^ hy ^ hs;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}
// Points are mostly inside the first period already: those skip the divisions.
int wrap(int v, int period) {
  if (v >= 0 && v < period) return v;
  return ((v % period) + period) % period;
}

float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float tilingNoise(Vec2 p, glm::ivec2 period, uint32_t seed) {
  period = glm::max(period, glm::ivec2(1));
  const float fx = std::floor(p.x), fy = std::floor(p.y);
  const int x = static_cast<int>(fx), y = static_cast<int>(fy);
  const float u = fade(p.x - fx), v = fade(p.y - fy);
  const int x0 = wrap(x, period.x), y0 = wrap(y, period.y);
  const int x1 = x0 + 1 == period.x ? 0 : x0 + 1, y1 = y0 + 1 == period.y ? 0 : y0 + 1;
  const uint32_t hs = seed * 0xcb1ab31fu;
  const float a = lattice(hashX(x0), hashY(y0), hs), b = lattice(hashX(x1), hashY(y0), hs);
  const float c = lattice(hashX(x0), hashY(y1), hs), d = lattice(hashX(x1), hashY(y1), hs);
  return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

float tilingFractal(Vec2 p, glm::ivec2 period, uint32_t seed, int octaves) {
  float sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += tilingNoise(p, period, seed + static_cast<uint32_t>(o) * 101u) * amp;
    weight += amp;
    amp *= 0.5f;
    p *= 2.f;
    period *= 2;
  }
  return sum / weight;
}

}  // namespace eng
