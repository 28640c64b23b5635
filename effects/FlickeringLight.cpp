#include "effects/FlickeringLight.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/perlin.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/components/light.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(FlickeringLight) {
  t.field("targetLight", &FlickeringLight::targetLight);
  t.field("minIntensity", &FlickeringLight::minIntensity);
  t.field("maxIntensity", &FlickeringLight::maxIntensity);
  t.field("flickerSpeed", &FlickeringLight::flickerSpeed);
  t.field("offChance", &FlickeringLight::offChance);
  t.field("minOffTime", &FlickeringLight::minOffTime);
  t.field("maxOffTime", &FlickeringLight::maxOffTime);
  t.field("useNoise", &FlickeringLight::useNoise);
  t.op("ResetLight", &FlickeringLight::ResetLight);
}

void FlickeringLight::onStart() {
  if (!targetLight) targetLight = getComponent<Light>();
  if (!targetLight) {
    log::error("FlickeringLight: no se encontró ningún componente Light en " + object().path() +
               ". Asigna una luz a targetLight.");
    setEnabled(false);
    return;
  }
  initialIntensity = targetLight->intensity;
  noisePosition = Random::global().range(0.f, 1000.f);
}

void FlickeringLight::onFrame() {
  if (!targetLight) return;
  const float dt = world().time().delta();
  // With the game stopped the lamp holds still, random jumps included.
  if (dt <= 0) return;
  Random& random = Random::global();
  if (dark) {
    offTimer -= dt;
    if (offTimer <= 0) dark = false;
    return;
  }
  if (random.value() < offChance * dt * 5) {
    targetLight->intensity = 0;
    offTimer = random.range(minOffTime, maxOffTime);
    dark = true;
    return;
  }
  if (useNoise) {
    noisePosition += dt * flickerSpeed;
    targetLight->intensity = minIntensity + (maxIntensity - minIntensity) * std::clamp(perlin(noisePosition, 0), 0.f, 1.f);
  } else {
    targetLight->intensity = minIntensity + (maxIntensity - minIntensity) * random.value();
  }
}

void FlickeringLight::ResetLight() {
  if (targetLight) targetLight->intensity = initialIntensity;
  dark = false;
  offTimer = 0;
}
