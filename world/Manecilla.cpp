/*
 * Turns the clock hand from the trigger's stay events and starts and stops the sound with them,
 * with isPlaying as the link between the two handlers.
 */
#include "world/Manecilla.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(Manecilla) {
  t.field("manecilla", &Manecilla::manecilla);
  t.field("audioSource", &Manecilla::audioSource);
}

// Once per physics step and per collider inside, so the turn is the step's game time.
void Manecilla::onTriggerStay(Collider& other) {
  // At 14 degrees per second, a step of 0.02 s turns the hand 0.28 degrees about its own Y axis.
  if (manecilla) manecilla->transform().rotate({0, world().time().delta() * kDegreesPerSecond, 0}, Transform::Space::Self);
  log::format(LogLevel::Info, "Object {} is still inside the trigger", other.object().name());
  // Without the flag, Play would be called again at every step.
  if (!isPlaying && audioSource) {
    audioSource->Play();
    isPlaying = true;
    log::info("Started playing audio");
  }
}

void Manecilla::onTriggerExit(Collider&) {
  if (!isPlaying || !audioSource) return;
  audioSource->Stop();
  isPlaying = false;
  log::info("Stopped playing audio");
}
