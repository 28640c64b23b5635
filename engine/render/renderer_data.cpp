/*
 * Builds a fog material: a shared Material with fog shading that carries a colour, a density and a
 * start distance.
 */
#include "engine/render/renderer_data.h"

namespace eng {

std::shared_ptr<Material> makeFogMaterial(const Color& color, float density, float startDistance) {
  auto m = std::make_shared<Material>("Fog", Shading::Fog);
  m->color = color;
  m->setFloat(Material::kDensityProperty, density);
  m->setFloat(Material::kStartDistanceProperty, startDistance);
  return m;
}

}  // namespace eng
