#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/texture.h"
#include "engine/render/assets/material_property.h"

namespace eng {
class Material;
}

// Builds a cube of smooth fractal noise before the first frame, from 2D Perlin noise on the
// three coordinate planes over three octaves, and hands it to a material under a named
// texture property (the flashlight's dust reads it as the density of the air).
class SimpleNoise3DGenerator : public eng::Component {
 public:
  static constexpr int kMinResolution = 8, kMaxResolution = 256;

  // Tunable.
  int resolucion = 64;  // texels along each edge, held to 8..256
  float escala = 1;     // the noise coordinates span [0, escala) across the texture
  float amplitud = 1;
  eng::Vec3 offset{0, 0, 0};
  std::shared_ptr<eng::Material> materialObjetivo;
  eng::VolumeProperty nombrePropiedadTextura = eng::VolumeProperty::Noise3D;  // by its name in a scene

  std::shared_ptr<eng::Texture3D> textura3D;

  void GenerarTextura3D();
  // About 0..1 at any point.
  static float GenerarRuido3D(const eng::Vec3& point);

 protected:
  void onStart() override;
};
