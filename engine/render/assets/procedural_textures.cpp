#include "engine/render/assets/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "engine/render/assets/icon_textures.h"
#include "engine/render/assets/labelled_textures.h"
#include "engine/render/assets/tiling_noise.h"

namespace eng {
namespace {

using Shader = std::function<Color(float u, float v)>;

// Runs `shade` over every texel centre, u and v in 0..1 (v up). Texels do not depend on each
// other, so bands of rows are shaded on several threads; the pixels are the same either way.
std::shared_ptr<Texture2D> paint(int size, const char* name, const Shader& shade) {
  size = std::clamp(size, 4, 2048);
  auto t = std::make_shared<Texture2D>(size, size, name);
  auto rows = [&](int from, int to) {
    for (int y = from; y < to; ++y)
      for (int x = 0; x < size; ++x) t->setPixel(x, y, shade((x + 0.5f) / size, (y + 0.5f) / size));
  };
  const int bands = std::max(1, std::min({static_cast<int>(std::thread::hardware_concurrency()), 8, size / 16}));
  std::vector<std::thread> helpers;
  for (int b = 1; b < bands; ++b) helpers.emplace_back(rows, size * b / bands, size * (b + 1) / bands);
  rows(0, size / bands);
  for (std::thread& h : helpers) h.join();
  t->apply();
  return t;
}

Color mix(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
Color scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
float smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}
// Noise with `cells` lattice cells across the texture each way (or `cellsU` by `cellsV`, to
// stretch it), so that it repeats exactly at the texture's edges.
float fractal(float u, float v, int cells, uint32_t seed, int octaves = 4) {
  return tilingFractal(Vec2(u, v) * static_cast<float>(cells), glm::ivec2(cells), seed, octaves);
}
float stretched(float u, float v, int cellsU, int cellsV, uint32_t seed, int octaves) {
  return tilingFractal(Vec2(u * cellsU, v * cellsV), glm::ivec2(cellsU, cellsV), seed, octaves);
}
float grain(float u, float v, int cells, uint32_t seed) {
  return tilingNoise(Vec2(u, v) * static_cast<float>(cells), glm::ivec2(cells), seed);
}
float cellRandom(int x, int y, uint32_t seed) { return tilingNoise(Vec2(x, y), glm::ivec2(1 << 16), seed); }

}  // namespace

std::shared_ptr<Texture2D> makeTilesTexture(int size, uint32_t seed) {
  const Color cream(0.80f, 0.78f, 0.70f), slate(0.24f, 0.29f, 0.27f), grout(0.20f, 0.19f, 0.17f), stain(0.36f, 0.29f, 0.18f);
  return paint(size, "tiles", [=](float u, float v) {
    const int tiles = 4;
    const float tu = u * tiles, tv = v * tiles;
    const int cx = static_cast<int>(tu), cy = static_cast<int>(tv);
    const float fu = tu - cx, fv = tv - cy;
    const float edge = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv));
    const float r = cellRandom(cx, cy, seed);
    Color c = ((cx + cy) % 2 == 0 ? cream : slate);
    c = scale(c, 0.86f + 0.2f * r);
    // Dirt settles into the joints and spreads a little onto the glaze around them.
    const float grime = fractal(u, v, 8, seed + 7);
    c = scale(c, 0.78f + 0.3f * grime - 0.25f * (1 - smooth(0.02f, 0.12f, edge)));
    const float blotch = fractal(u, v, 2, seed + 11, 5);
    c = mix(c, stain, smooth(0.55f, 0.75f, blotch) * 0.55f);
    // A cracked tile here and there: a thin dark seam wandering across it.
    if (r > 0.8f) {
      const float crack = std::abs(fv - 0.5f - 0.25f * (tilingNoise(Vec2(tu * 6, cy * 3.f), glm::ivec2(1 << 16), seed + 3) - 0.5f) - (fu - 0.5f) * 0.6f);
      c = mix(c, grout, 1 - smooth(0.0f, 0.02f, crack));
    }
    const float joint = 0.025f;
    if (edge < joint) c = scale(grout, 0.85f + 0.3f * grime);
    return c;
  });
}

std::shared_ptr<Texture2D> makePlasterTexture(int size, uint32_t seed) {
  const Color paint1(0.60f, 0.64f, 0.56f), under(0.55f, 0.52f, 0.47f), water(0.40f, 0.33f, 0.2f), mould(0.16f, 0.18f, 0.12f);
  return paint(size, "plaster", [=](float u, float v) {
    const float mottling = fractal(u, v, 6, seed, 5);
    Color c = scale(paint1, 0.85f + 0.25f * mottling);
    // Water runs down: stretch the stain noise along v so it streaks.
    const float streak = stretched(u, v, 24, 3, seed + 5, 4) * 0.55f + fractal(u, v, 3, seed + 9) * 0.45f;
    c = mix(c, water, smooth(0.52f, 0.7f, streak) * 0.55f);
    // Flaking paint shows the pale plaster beneath, with a dark lip round the edge.
    const float flake = fractal(u, v, 5, seed + 13, 5) + (grain(u, v, 40, seed + 19) - 0.5f) * 0.08f;
    if (flake > 0.7f) c = scale(under, 0.92f + 0.16f * fractal(u, v, 32, seed + 17, 2));
    else if (flake > 0.68f) c = scale(c, 0.7f);
    c = mix(c, mould, smooth(0.6f, 0.78f, fractal(u, v, 4, seed + 21, 4)) * 0.5f);
    const float grit = grain(u, v, 128, seed + 23);
    return scale(c, 0.93f + 0.12f * grit);
  });
}

std::shared_ptr<Texture2D> makeRustedMetalTexture(int size, uint32_t seed) {
  const Color steel(0.46f, 0.47f, 0.48f), rustDark(0.30f, 0.13f, 0.05f), rustLight(0.62f, 0.33f, 0.12f);
  return paint(size, "rusted_metal", [=](float u, float v) {
    const float brushed = stretched(u, v, 4, 64, seed, 3);
    Color c = scale(steel, 0.8f + 0.35f * brushed);
    const float rust = fractal(u, v, 4, seed + 3, 5);
    const float pits = grain(u, v, 64, seed + 5);
    const Color rc = mix(rustDark, rustLight, fractal(u, v, 16, seed + 7, 3));
    c = mix(c, rc, smooth(0.45f, 0.6f, rust + (pits - 0.5f) * 0.15f));
    return scale(c, 0.85f + 0.15f * pits);
  });
}

std::shared_ptr<Texture2D> makeWoodTexture(int size, uint32_t seed) {
  const Color dark(0.22f, 0.13f, 0.07f), light(0.45f, 0.29f, 0.16f), seam(0.07f, 0.05f, 0.03f);
  return paint(size, "wood", [=](float u, float v) {
    const int planks = 4;
    const float pu = u * planks;
    const int plank = static_cast<int>(pu);
    const float fu = pu - plank;
    const float r = cellRandom(plank, 0, seed);
    // Grain: rings bent by noise, running along the plank (v).
    const float warp = stretched(u, v, 8, 2, seed + plank, 3);
    const float rings = 0.5f + 0.5f * std::sin((fu * 7 + warp * 6 + r * 10) * 6.2831853f);
    Color c = mix(dark, light, rings * 0.6f + r * 0.3f);
    c = scale(c, 0.85f + 0.25f * stretched(u, v, 64, 4, seed + 31, 2));
    const float wear = fractal(u, v, 3, seed + 41);
    c = scale(c, 0.8f + 0.3f * wear);
    if (fu < 0.03f || fu > 0.97f) c = seam;
    return c;
  });
}

std::shared_ptr<Texture2D> makeConcreteTexture(int size, uint32_t seed) {
  const Color base(0.50f, 0.50f, 0.48f), stain(0.30f, 0.30f, 0.26f);
  return paint(size, "concrete", [=](float u, float v) {
    Color c = scale(base, 0.8f + 0.3f * fractal(u, v, 4, seed, 5));
    c = mix(c, stain, smooth(0.55f, 0.8f, fractal(u, v, 2, seed + 3, 4)) * 0.7f);
    const float speck = grain(u, v, 128, seed + 5);
    if (speck > 0.82f) c = scale(c, 0.7f);
    else if (speck < 0.1f) c = scale(c, 1.15f);
    return c;
  });
}

std::shared_ptr<Texture2D> makeFlashlightCookie(int size, uint32_t seed) {
  auto t = paint(size, "flashlight_cookie", [=](float u, float v) {
    const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
    float k = 0.45f + 0.55f * (1 - smooth(0.0f, 0.42f, r));   // hot centre
    k += 0.22f * std::exp(-std::pow((r - 0.55f) / 0.06f, 2.f));  // the reflector's ring
    k *= 1 - smooth(0.72f, 0.98f, r);                         // the beam's edge
    k *= 0.82f + 0.18f * fractal(u, v, 6, seed, 4);  // smudges on the lens
    k = std::clamp(k, 0.f, 1.f);
    return Color(k, k * 0.97f, k * 0.9f, 1);
  });
  t->wrap = Texture2D::Wrap::Clamp;
  return t;
}

std::shared_ptr<Texture2D> makeStainTexture(int size, uint32_t seed) {
  auto t = paint(size, "stain", [=](float u, float v) {
    const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
    // A ragged rim: the edge moves in and out with the noise around the centre.
    const float rim = 0.62f + 0.5f * (fractal(u, v, 3, seed, 4) - 0.5f);
    const float body = 1 - smooth(rim - 0.12f, rim, r);
    // Thinner and darker by turns where it dried.
    const float a = body * (0.7f + 0.3f * fractal(u, v, 12, seed + 3, 3));
    return Color(1, 1, 1, a);
  });
  t->wrap = Texture2D::Wrap::Clamp;
  return t;
}

std::shared_ptr<Texture2D> makeParticleDotTexture(int size) {
  auto t = paint(size, "particle", [](float u, float v) {
    const float r = std::min(std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2, 1.f);
    const float a = (1 - r) * (1 - r);
    return Color(1, 1, 1, a);
  });
  t->wrap = Texture2D::Wrap::Clamp;
  return t;
}

std::shared_ptr<Texture2D> makeBeamTexture(int size) {
  auto t = paint(size, "beam", [](float, float v) {
    // Dust close to the lens is dust right under the player's eyes: the haze gathers over the
    // first fifth of the beam, so that no bright patch sits in front of the view.
    const float onset = std::min(v / 0.2f, 1.f);
    const float fade = (1 - v) * (1 - v);
    const float l = onset * onset * (3 - 2 * onset) * fade;
    return Color(l, l, l, 1);
  });
  t->wrap = Texture2D::Wrap::Clamp;
  return t;
}

std::shared_ptr<Texture2D> makeProceduralTexture(std::string_view name) {
  if (name == "tiles") return makeTilesTexture();
  if (name == "plaster") return makePlasterTexture();
  if (name == "rusted_metal") return makeRustedMetalTexture();
  if (name == "wood") return makeWoodTexture();
  if (name == "concrete") return makeConcreteTexture();
  if (name == "flashlight_cookie") return makeFlashlightCookie();
  if (name == "particle") return makeParticleDotTexture();
  if (name == "stain") return makeStainTexture();
  if (name == "beam") return makeBeamTexture();
  if (auto labelled = makeLabelledTexture(name)) return labelled;
  return makeIconTexture(name);
}

}  // namespace eng
