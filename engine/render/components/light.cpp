/*
 * Registers the light's scene fields, keeps the light listed with the render service while it is
 * enabled, and combines its settings with the transform's position and forward direction in a
 * LightDesc.
 */
#include "engine/render/components/light.h"

#include "engine/core/world.h"
#include "engine/render/render_service.h"
#include "engine/scene/registry.h"

namespace eng {

ENG_COMPONENT(Light) {
  t.field("lightType", &Light::lightType).atLeast(0).atMost(2);  // point, spot, directional
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range).atLeast(0);
  t.field("spotAngle", &Light::spotAngle);
  t.field("innerSpotAngle", &Light::innerSpotAngle);
  t.field("shadows", &Light::shadows);
  t.field("cookie", &Light::cookie);
}

void Light::onEnable() { world().service<RenderService>().add(*this); }
void Light::onDisable() { world().service<RenderService>().remove(*this); }

LightDesc Light::desc() const {
  LightDesc d;
  d.type = lightType == 1 ? LightType::Spot : lightType == 2 ? LightType::Directional : LightType::Point;
  d.position = transform().position();
  d.direction = transform().forward();
  d.color = color;
  d.intensity = intensity;
  d.range = range;
  d.spotAngle = spotAngle;
  // The inner cone is held within the outer one: a spotAngle of 15 with the default inner angle of
  // 21 gives 15 for both.
  d.innerSpotAngle = std::min(innerSpotAngle, spotAngle);
  d.shadows = shadows;
  d.cookie = cookie.get();
  return d;
}

}  // namespace eng
