#include "effects/SimpleNoise3DGenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/perlin.h"
#include "engine/render/assets/material.h"
#include "engine/render/components/material_fields.h"

using namespace eng;

ENG_COMPONENT(SimpleNoise3DGenerator) {
  t.field("resolucion", &SimpleNoise3DGenerator::resolucion);
  t.field("escala", &SimpleNoise3DGenerator::escala);
  t.field("amplitud", &SimpleNoise3DGenerator::amplitud);
  t.field("offset", &SimpleNoise3DGenerator::offset);
  t.field("materialObjetivo", &SimpleNoise3DGenerator::materialObjetivo);
  t.field("nombrePropiedadTextura", &SimpleNoise3DGenerator::nombrePropiedadTextura);
  t.op("GenerarTextura3D", &SimpleNoise3DGenerator::GenerarTextura3D);
}

namespace {
constexpr int kOctaves = 3;
constexpr float kWeights[kOctaves] = {1, 0.5f, 0.25f};
constexpr float kWeightSum = 1.75f;
}  // namespace

void SimpleNoise3DGenerator::onStart() {
  GenerarTextura3D();
  if (materialObjetivo) materialObjetivo->setTexture3D(nombrePropiedadTextura, textura3D);
}

float SimpleNoise3DGenerator::GenerarRuido3D(const Vec3& p) {
  float sum = 0;
  for (int k = 0; k < kOctaves; ++k) {
    const float f = static_cast<float>(1 << k);
    const float s = (perlin(p.x * f, p.y * f) + perlin(p.y * f, p.z * f) + perlin(p.x * f, p.z * f)) / 3;
    sum += kWeights[k] * s;
  }
  return sum / kWeightSum;
}

void SimpleNoise3DGenerator::GenerarTextura3D() {
  resolucion = std::clamp(resolucion, kMinResolution, kMaxResolution);
  const int n = resolucion;
  auto texture = std::make_shared<Texture3D>(n, n, n, "Noise3D");
  texture->wrap = Texture2D::Wrap::Repeat;

  // Each plane's noise depends on two of the three coordinates only, so it is sampled once per
  // pair into a table and every texel is a sum of table entries: the same values as sampling
  // the noise at each texel, for a fraction of the work.
  std::vector<float> coord[3];
  for (int axis = 0; axis < 3; ++axis) {
    coord[axis].resize(n);
    for (int i = 0; i < n; ++i) coord[axis][i] = static_cast<float>(i) / n * escala + offset[axis];
  }
  const size_t plane = static_cast<size_t>(n) * n;
  // Per octave: perlin(x, y) at [y * n + x], perlin(y, z) at [z * n + y], perlin(x, z) at [z * n + x],
  // already weighted.
  std::vector<float> xy(plane * kOctaves), yz(plane * kOctaves), xz(plane * kOctaves);
  for (int k = 0; k < kOctaves; ++k) {
    const float f = static_cast<float>(1 << k);
    const float w = kWeights[k] / (3 * kWeightSum);
    for (int b = 0; b < n; ++b)
      for (int a = 0; a < n; ++a) {
        const size_t at = k * plane + static_cast<size_t>(b) * n + a;
        xy[at] = w * perlin(coord[0][a] * f, coord[1][b] * f);
        yz[at] = w * perlin(coord[1][a] * f, coord[2][b] * f);
        xz[at] = w * perlin(coord[0][a] * f, coord[2][b] * f);
      }
  }
  uint8_t* out = texture->data();
  for (int z = 0; z < n; ++z)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float v = 0;
        for (int k = 0; k < kOctaves; ++k) {
          const size_t base = k * plane;
          v += xy[base + static_cast<size_t>(y) * n + x] + yz[base + static_cast<size_t>(z) * n + y] +
               xz[base + static_cast<size_t>(z) * n + x];
        }
        const auto byte = static_cast<uint8_t>(std::lround(std::clamp(v * amplitud, 0.f, 1.f) * 255));
        std::fill_n(out, 4, byte);
        out += 4;
      }
  texture->apply();
  textura3D = std::move(texture);
  const std::string size = std::to_string(n);
  log::info("Textura 3D generada: " + size + "x" + size + "x" + size);
}
