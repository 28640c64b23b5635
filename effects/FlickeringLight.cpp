/*
 * Rewrites a light's intensity frame by frame, from smooth noise or from fresh random numbers,
 * with dark spells in between. A dark spell is a flag and a countdown: while it runs, onFrame
 * leaves the light at the level set when the spell began. New spells must pass both a random draw
 * and the FlashPacer.
 */
#include "effects/FlickeringLight.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/perlin.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/components/light.h"
#include "engine/scene/registry.h"
#include "game/Flashing.h"

using namespace eng;

ENG_COMPONENT(FlickeringLight) {
  t.field("targetLight", &FlickeringLight::targetLight);
  t.field("minIntensity", &FlickeringLight::minIntensity).atLeast(0.f).atMost(8.f);
  t.field("maxIntensity", &FlickeringLight::maxIntensity).atLeast(0.f).atMost(8.f);
  t.field("flickerSpeed", &FlickeringLight::flickerSpeed).atLeast(0.1f).atMost(50.f);
  t.field("offChance", &FlickeringLight::offChance).atLeast(0.f).atMost(1.f);
  t.field("minOffTime", &FlickeringLight::minOffTime).atLeast(0.1f).atMost(2.f);
  t.field("maxOffTime", &FlickeringLight::maxOffTime).atLeast(0.1f).atMost(5.f);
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
  // Taken before the first flicker, since ResetLight returns to this value.
  initialIntensity = targetLight->intensity;
  // A random starting point keeps lamps that start together from flickering in step.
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
  // Scaling by dt makes this a rate: at 60 frames a second an offChance of 0.2 gives about 0.017 a
  // frame, or one a second. The pacer is asked only after the draw succeeds.
  if (random.value() < offChance * dt * 5 && world().service<FlashPacer>().mayBegin()) {
    targetLight->intensity = flashing::soften(targetLight->intensity, 0);
    offTimer = random.range(minOffTime, maxOffTime);
    dark = true;
    return;
  }
  // With flashing reduced the lamp wanders slowly about the middle of its range, never jumping.
  const bool reduced = flashing::reduced();
  if (useNoise || reduced) {
    noisePosition += dt * (reduced ? std::min(flickerSpeed, kReducedFlickerSpeed) : flickerSpeed);
    const float middle = (minIntensity + maxIntensity) / 2;
    const float low = flashing::soften(middle, minIntensity), high = flashing::soften(middle, maxIntensity);
    // The noise is clamped so the light stays between the two ends: from 0.1 to 1.5, noise of 0.5
    // gives 0.8.
    targetLight->intensity = low + (high - low) * std::clamp(perlin(noisePosition, 0), 0.f, 1.f);
  } else {
    // Picks a new level on each lit frame; flickerSpeed has no part in this branch.
    targetLight->intensity = minIntensity + (maxIntensity - minIntensity) * random.value();
  }
}

void FlickeringLight::ResetLight() {
  // Also ends a dark spell, but does not stop the flicker: while the component runs, onFrame goes
  // on from here.
  if (targetLight) targetLight->intensity = initialIntensity;
  dark = false;
  offTimer = 0;
}
