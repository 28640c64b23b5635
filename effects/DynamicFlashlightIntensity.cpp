/*
 * Casts rays ahead of the object and eases its light towards an intensity chosen from the nearest
 * hit. onStart takes the light's own intensity as full brightness. onFrame measures only every
 * checkEveryNthFrame frames but moves the light on each one, so it stays smooth between measures.
 */
#include "effects/DynamicFlashlightIntensity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/components/light.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(DynamicFlashlightIntensity) {
  t.field("minIntensityFactor", &DynamicFlashlightIntensity::minIntensityFactor);
  t.field("startFadeDistance", &DynamicFlashlightIntensity::startFadeDistance);
  t.field("minDistance", &DynamicFlashlightIntensity::minDistance);
  t.field("adjustSpeed", &DynamicFlashlightIntensity::adjustSpeed);
  t.field("layersToDetect", &DynamicFlashlightIntensity::layersToDetect).check(layers::unknownNames);
  t.field("maxRayDistance", &DynamicFlashlightIntensity::maxRayDistance);
  t.field("coneAngle", &DynamicFlashlightIntensity::coneAngle);
  t.field("checkEveryNthFrame", &DynamicFlashlightIntensity::checkEveryNthFrame);
}

void DynamicFlashlightIntensity::onStart() {
  light_ = getComponent<Light>();
  if (!light_) {
    log::error("No hay un componente Light en " + object().name());
    // onFrame uses light_ unchecked, so the component must not go on without a light.
    setEnabled(false);
    return;
  }
  i0_ = target_ = light_->intensity;
  if (!layersToDetect.empty()) mask_ = layers::mask(layersToDetect);
}

// The nearest hit of the five rays; none: a negative distance.
float DynamicFlashlightIntensity::measure() const {
  const Vec3 origin = transform().position();
  const Vec3 f = transform().forward(), u = transform().up(), r = transform().right();
  // coneAngle is the full opening, so 15 tilts each outer ray by 7.5 degrees from the forward one.
  const float h = glm::radians(coneAngle / 2);
  const Vec3 directions[] = {f, glm::normalize(f * std::cos(h) + u * std::sin(h)), glm::normalize(f * std::cos(h) + r * std::sin(h)),
                             glm::normalize(f * std::cos(h) - u * std::sin(h)), glm::normalize(f * std::cos(h) - r * std::sin(h))};
  float nearest = -1;
  for (const Vec3& d : directions)
    if (auto hit = Physics::raycast(world(), origin, d, maxRayDistance, mask_))
      if (nearest < 0 || hit->distance < nearest) nearest = hit->distance;
  return nearest;
}

void DynamicFlashlightIntensity::onFrame() {
  // A value of 2 measures on every second frame; 1 or less measures on each.
  if (++frames_ >= checkEveryNthFrame) {
    frames_ = 0;
    const float distance = measure();
    const float floor = i0_ * minIntensityFactor;
    // With full 2, floor 0.5 and the default distances, a hit at 2.75 is halfway between 0.5 and 5
    // and gives 1.25. If startFadeDistance is not above minDistance, the first two cases catch
    // every distance and the division is never reached.
    if (distance < 0 || distance >= startFadeDistance) target_ = i0_;
    else if (distance <= minDistance) target_ = floor;
    else target_ = floor + clamp01((distance - minDistance) / (startFadeDistance - minDistance)) * (i0_ - floor);
  }
  // At 60 frames a second and speed 5 this closes about a twelfth of the gap. The clamp keeps a
  // frame longer than 0.2 seconds from overshooting the target.
  light_->intensity += (target_ - light_->intensity) * clamp01(world().time().delta() * adjustSpeed);
}
