/*
 * Computes 2D and 3D gradient noise. Each perlin overload splits its coordinates into lattice cell
 * and fraction, hashes the cell's corners through a shared permutation table, takes the dot
 * product of each corner's gradient with the offset from that corner, and blends the results with
 * faded weights. toUnit then maps the signed result to 0..1. The table is built on first use and
 * is read-only afterwards.
 */
#include "engine/core/perlin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/random.h"

namespace eng {

namespace {

// Lattice corners hash through a shuffled table of 0..255, doubled so that sums of two entries
// need no wrapping.
const std::array<uint8_t, 512>& table() {
  static const std::array<uint8_t, 512> t = [] {
    std::array<uint8_t, 512> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
    // The fixed seed makes the table repeatable; another seed or order of draws would change the
    // whole noise pattern.
    Random shuffle(0x41737986c0ffeeULL);
    for (int i = 255; i > 0; --i) std::swap(p[i], p[shuffle.rangeInclusive(0, i)]);
    for (int i = 0; i < 256; ++i) p[256 + i] = p[i];
    return p;
  }();
  return t;
}

// First and second derivatives are zero at t = 0 and t = 1, so neighbouring cells join without a
// crease.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float mix(float a, float b, float t) { return a + (b - a) * t; }

struct Cell {
  int index;   // lattice cell, wrapped to 0..255
  float frac;  // position inside it
};

Cell cell(float v) {
  float f = std::floor(v);
  // For -0.25, floor gives -1, which the mask turns into 255, with a fraction of 0.75.
  return {static_cast<int>(static_cast<int64_t>(f) & 255), v - f};
}

// Unit gradients, so the extreme of the raw noise is sqrt(dimensions) / 2.
float grad2(int hash, float x, float y) {
  constexpr float d = 0.70710678f;
  static constexpr float g[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                    {d, d}, {-d, d}, {d, -d}, {-d, -d}};
  const float* v = g[hash & 7];
  return v[0] * x + v[1] * y;
}

float grad3(int hash, float x, float y, float z) {
  constexpr float d = 0.70710678f;
  static constexpr float g[12][3] = {{d, d, 0},  {-d, d, 0},  {d, -d, 0},  {-d, -d, 0},
                                     {d, 0, d},  {-d, 0, d},  {d, 0, -d},  {-d, 0, -d},
                                     {0, d, d},  {0, -d, d},  {0, d, -d},  {0, -d, -d}};
  const float* v = g[hash % 12];
  return v[0] * x + v[1] * y + v[2] * z;
}

float toUnit(float raw, float extreme) { return std::clamp(0.5f + 0.5f * raw / extreme, 0.f, 1.f); }

}  // namespace

float perlin(float x, float y) {
  const auto& p = table();
  Cell cx = cell(x), cy = cell(y);
  float fx = cx.frac, fy = cy.frac;
  // The largest sum is 255 + 255 = 510, and the + 1 used below reaches 511, the last table entry.
  int a = p[cx.index] + cy.index, b = p[cx.index + 1] + cy.index;
  float u = fade(fx), v = fade(fy);
  float bottom = mix(grad2(p[a], fx, fy), grad2(p[b], fx - 1, fy), u);
  float top = mix(grad2(p[a + 1], fx, fy - 1), grad2(p[b + 1], fx - 1, fy - 1), u);
  return toUnit(mix(bottom, top, v), 0.70710678f);
}

float perlin(float x, float y, float z) {
  const auto& p = table();
  Cell cx = cell(x), cy = cell(y), cz = cell(z);
  float fx = cx.frac, fy = cy.frac, fz = cz.frac;
  int a = p[cx.index] + cy.index, b = p[cx.index + 1] + cy.index;
  // The first letter is the x side and the second the y side; adding 1 to the sum later selects
  // the far z corner.
  int aa = p[a] + cz.index, ab = p[a + 1] + cz.index;
  int ba = p[b] + cz.index, bb = p[b + 1] + cz.index;
  float u = fade(fx), v = fade(fy), w = fade(fz);
  float near = mix(mix(grad3(p[aa], fx, fy, fz), grad3(p[ba], fx - 1, fy, fz), u),
                   mix(grad3(p[ab], fx, fy - 1, fz), grad3(p[bb], fx - 1, fy - 1, fz), u), v);
  float far = mix(mix(grad3(p[aa + 1], fx, fy, fz - 1), grad3(p[ba + 1], fx - 1, fy, fz - 1), u),
                  mix(grad3(p[ab + 1], fx, fy - 1, fz - 1), grad3(p[bb + 1], fx - 1, fy - 1, fz - 1), u),
                  v);
  return toUnit(mix(near, far, w), 0.8660254f);
}

}  // namespace eng
