/*
 * Hashes lattice points, wrapped to the period, into values from 0 to 1, blends the four around a
 * position, and sums octaves of the result.
 */
#include "engine/render/tiling_noise.h"

#include <cmath>

namespace eng {
namespace {

float lattice(int x, int y, glm::ivec2 period, uint32_t seed) {
  // The remainder keeps the sign of x, so the period is added before a second one: with period 4,
  // x = -1 gives -1, then 3.
  x = ((x % period.x) + period.x) % period.x;
  y = ((y % period.y) + period.y) % period.y;
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // 24 bits fit a float exactly, so the largest hash gives exactly 1.
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// The slope is zero at 0 and 1, so neighbouring cells join without a crease.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float tilingNoise(Vec2 p, glm::ivec2 period, uint32_t seed) {
  // Keeps lattice from taking a remainder by zero.
  period = glm::max(period, glm::ivec2(1));
  const float fx = std::floor(p.x), fy = std::floor(p.y);
  const int x = static_cast<int>(fx), y = static_cast<int>(fy);
  const float u = fade(p.x - fx), v = fade(p.y - fy);
  const float a = lattice(x, y, period, seed), b = lattice(x + 1, y, period, seed);
  const float c = lattice(x, y + 1, period, seed), d = lattice(x + 1, y + 1, period, seed);
  return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

float tilingFractal(Vec2 p, glm::ivec2 period, uint32_t seed, int octaves) {
  float sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += tilingNoise(p, period, seed + static_cast<uint32_t>(o) * 101u) * amp;
    weight += amp;
    amp *= 0.5f;
    p *= 2.f;
    // Doubled together with p, so each octave still wraps at the edge of the same tile.
    period *= 2;
  }
  return sum / weight;
}

}  // namespace eng
