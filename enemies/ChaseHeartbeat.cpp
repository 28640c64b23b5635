/*
 * Turns the hunters' awareness into sound and a heart rate. Each frame it polls the three hunter
 * types, plays the sting on the change from unaware to aware, and moves pulso toward its calm or
 * hunted value. The heartbeat's volume and pitch and the monitor's rate are all derived from
 * pulso, so they rise and fall together.
 */
#include "enemies/ChaseHeartbeat.h"

#include <algorithm>
#include <cmath>

#include "enemies/EspectraAI.h"
#include "enemies/IA_Celder.h"
#include "enemies/IA_DRMorvane.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "ui/hud/SimpleECG.h"

using namespace eng;

ENG_COMPONENT(ChaseHeartbeat) {
  t.field("latido", &ChaseHeartbeat::latido);
  t.field("fuenteSting", &ChaseHeartbeat::fuenteSting);
  t.field("sting", &ChaseHeartbeat::sting);
  t.field("monitor", &ChaseHeartbeat::monitor);
  t.field("pulsoCalma", &ChaseHeartbeat::pulsoCalma).above(0);
  t.field("pulsoCaza", &ChaseHeartbeat::pulsoCaza).above(0);
  // Must stay above zero: onFrame divides by it.
  t.field("segundosSubida", &ChaseHeartbeat::segundosSubida).above(0);
}

bool ChaseHeartbeat::anyHunterAware(World& world) {
  // The flag counts only on an enabled hunter that uses its senses, so one left set on a
  // switched-off hunter does not keep the heart racing.
  auto aware = [](auto* hunter) { return hunter->isActiveAndEnabled() && hunter->sentidos.usar && hunter->sentidos.consciente; };
  for (auto* h : world.findComponents<IA_DRMorvane>())
    if (aware(h)) return true;
  for (auto* h : world.findComponents<IA_Celder>())
    if (aware(h)) return true;
  for (auto* h : world.findComponents<EspectraAI>())
    if (aware(h)) return true;
  return false;
}

void ChaseHeartbeat::onStart() {
  pulso = pulsoCalma;
  if (latido) {
    latido->loop = true;
    // The loop runs from the start but silent; onFrame then only moves its volume and pitch.
    latido->volume = 0;
    latido->Play();
  }
}

void ChaseHeartbeat::onFrame() {
  const bool now = anyHunterAware(world());
  // Has to run before cazado is overwritten, since cazado still holds the last frame's answer
  // here.
  if (now && !cazado && fuenteSting && sting) fuenteSting->PlayOneShot(sting);
  cazado = now;
  // The pulse climbs and falls over a few seconds, never at once.
  const float wanted = cazado ? pulsoCaza : pulsoCalma;
  const float dt = world().time().delta();
  // Beats a minute gained per second: (150 - 80) / 2 = 35 by default. The clamp below lets the
  // last step land exactly on the wanted pulse.
  const float rate = std::abs(pulsoCaza - pulsoCalma) / segundosSubida;
  pulso += std::clamp(wanted - pulso, -rate * dt, rate * dt);
  // The floor of 1 avoids a division by zero when both pulses are equal. By default a pulse of 115
  // gives k = 35 / 70 = 0.5, so half volume and a pitch of 1.3.
  const float k = std::clamp((pulso - pulsoCalma) / std::max(1.f, pulsoCaza - pulsoCalma), 0.f, 1.f);
  if (latido) {
    latido->volume = k;
    latido->pitch = 1 + 0.6f * k;
  }
  if (monitor && std::abs(monitor->heartRate - pulso) >= 1) monitor->SetECGProperties(pulso);
}
