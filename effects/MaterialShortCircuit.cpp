/*
 * Drives the colour and, if wanted, the emission of a renderer's material through cycles of an
 * optional blackout and one to four flashes. onStart finds the material and settles the base
 * colour; StartShortCircuit then runs the cycle routine until it is stopped or the component is
 * disabled. setLook is the single place where the routine and both ways of stopping write the
 * look. isActive guards against a second start and is the routine's loop condition.
 */
#include "effects/MaterialShortCircuit.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/registry.h"
#include "game/Flashing.h"

using namespace eng;

ENG_COMPONENT(MaterialShortCircuit) {
  t.field("targetRenderer", &MaterialShortCircuit::targetRenderer);
  t.field("baseColor", &MaterialShortCircuit::baseColor);
  t.field("flashColor", &MaterialShortCircuit::flashColor);
  t.field("darkColor", &MaterialShortCircuit::darkColor);
  t.field("minFlashDuration", &MaterialShortCircuit::minFlashDuration).atLeast(0.01f).atMost(1.f);
  t.field("maxFlashDuration", &MaterialShortCircuit::maxFlashDuration).atLeast(0.01f).atMost(1.f);
  t.field("minTimeBetweenFlashes", &MaterialShortCircuit::minTimeBetweenFlashes).atLeast(0.01f).atMost(1.f);
  t.field("maxTimeBetweenFlashes", &MaterialShortCircuit::maxTimeBetweenFlashes).atLeast(0.01f).atMost(2.f);
  t.field("blackoutChance", &MaterialShortCircuit::blackoutChance).atLeast(0.f).atMost(1.f);
  t.field("minBlackoutDuration", &MaterialShortCircuit::minBlackoutDuration).atLeast(0.01f).atMost(1.f);
  t.field("maxBlackoutDuration", &MaterialShortCircuit::maxBlackoutDuration).atLeast(0.01f).atMost(3.f);
  t.field("startOnAwake", &MaterialShortCircuit::startOnAwake);
  t.field("useEmission", &MaterialShortCircuit::useEmission);
  t.field("emissionColor", &MaterialShortCircuit::emissionColor);
  t.field("emissionIntensity", &MaterialShortCircuit::emissionIntensity).atLeast(0.f).atMost(5.f);
  t.op("StartShortCircuit", &MaterialShortCircuit::StartShortCircuit);
  t.op("StopShortCircuit", &MaterialShortCircuit::StopShortCircuit);
}

namespace {
constexpr Color kNoEmission{0, 0, 0, 1};

// Two colours the designer cannot tell apart.
bool sameColor(const Color& a, const Color& b) {
  // Compared channel by channel, alpha included, so that rounding does not make a white look
  // changed.
  constexpr float kTolerance = 1e-5f;
  return std::abs(a.r - b.r) < kTolerance && std::abs(a.g - b.g) < kTolerance && std::abs(a.b - b.b) < kTolerance &&
         std::abs(a.a - b.a) < kTolerance;
}

// Alpha is scaled with the rest: white at 0.2 becomes 0.2 in all four channels.
Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
}  // namespace

void MaterialShortCircuit::onStart() {
  if (!targetRenderer) targetRenderer = getComponent<MeshRenderer>();
  if (!targetRenderer) {
    log::error("MaterialShortCircuit: falta un Renderer en " + object().path() + ". Asigna uno a targetRenderer.");
    return;
  }
  material = targetRenderer->material();
  // White stands for not set, so a lamp meant to be white also takes the material's colour. This
  // must come before the start below, since the routine falls back to baseColor.
  if (sameColor(baseColor, Color(1, 1, 1, 1))) baseColor = material->color;
  // Switched on once here; setLook afterwards changes just the emission colour.
  if (useEmission) material->enableKeyword(Material::kEmissionKeyword);
  if (startOnAwake) StartShortCircuit();
}

// Disabling ends the routine; the lamp must be able to short again once it is back.
void MaterialShortCircuit::onDisable() {
  if (!isActive) return;
  // The routine is stopped before the look is reset, so that the lamp is not left in the middle of
  // a flash. Enabling the component does not resume the effect; StartShortCircuit has to be called
  // again.
  effectRoutine.stop();
  setLook(baseColor, kNoEmission);
  isActive = false;
}

// A flash's or a blackout's colour, only part of the way from the lamp's own with flashing reduced.
Color MaterialShortCircuit::toward(const Color& look) const { return Color::lerp(baseColor, look, flashing::soften(0, 1)); }

void MaterialShortCircuit::setLook(const Color& color, const Color& emission) {
  if (!material) return;
  material->color = color;
  if (useEmission) material->emissionColor = emission;
}

void MaterialShortCircuit::StartShortCircuit() {
  // Without a material there is nothing to flash; the error was given at the start.
  if (isActive || !material) return;
  // Set before the routine starts, because its loop ends as soon as this is false.
  isActive = true;
  effectRoutine.start(ShortCircuitEffect(), "ShortCircuitEffect");
}

void MaterialShortCircuit::StopShortCircuit() {
  if (!isActive || !effectRoutine) return;
  effectRoutine.stop();
  setLook(baseColor, kNoEmission);
  isActive = false;
}

Routine MaterialShortCircuit::ShortCircuitEffect() {
  Random& random = Random::global();
  while (isActive) {
    // The pacer is asked only when the draw calls for a blackout. The dark look is not undone
    // after the wait: it holds until the first flash.
    if (random.value() < blackoutChance && world().service<FlashPacer>().mayBegin()) {
      setLook(toward(darkColor), kNoEmission);
      co_await Seconds(random.range(minBlackoutDuration, maxBlackoutDuration));
    }
    const int flashes = random.rangeInclusive(1, 4);
    for (int i = 0; i < flashes; ++i) {
      // A refused flash is used up, not postponed: the wait passes and the count moves on, so a
      // cycle may show fewer flashes than it drew.
      if (!world().service<FlashPacer>().mayBegin()) {
        co_await Seconds(flashing::kMinGap);
        continue;
      }
      setLook(toward(flashColor), scaled(emissionColor, flashing::soften(0, emissionIntensity)));
      co_await Seconds(random.range(minFlashDuration, maxFlashDuration));
      // Colour and glow are drawn separately, which gives four equally likely rests between
      // flashes, a dark lamp with a faint glow among them.
      const Color color = random.value() < 0.5f ? baseColor : toward(darkColor);
      // The afterglow is a fifth of emissionColor, whatever emissionIntensity says.
      const Color glow = random.value() < 0.5f ? scaled(emissionColor, 0.2f) : kNoEmission;
      setLook(color, glow);
      co_await Seconds(flashing::atLeastGap(random.range(minTimeBetweenFlashes, maxTimeBetweenFlashes)));
    }
    // A cycle ends in the lamp's normal look and holds it for 0.1 to 0.3 s before the next.
    setLook(baseColor, kNoEmission);
    co_await Seconds(random.range(0.1f, 0.3f));
  }
}
