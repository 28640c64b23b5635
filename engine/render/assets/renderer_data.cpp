/*
 * Builds a material with Fog shading from a colour, a density and a start distance, passing the
 * values on unchecked.
 */
#include "engine/render/assets/renderer_data.h"

namespace eng {

std::shared_ptr<Material> makeFogMaterial(const Color& color, float density, float startDistance) {
  auto m = std::make_shared<Material>("Fog", Shading::Fog);
  m->color = color;
  m->setFloat(FloatProperty::Density, density);
  m->setFloat(FloatProperty::StartDistance, startDistance);
  return m;
}

}  // namespace eng
