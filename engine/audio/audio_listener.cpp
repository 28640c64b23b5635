/*
 * Puts the listener on the audio service's list when it is enabled and takes it off again when it
 * is disabled.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_service.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"

namespace eng {

void AudioListener::onEnable() { world().service<AudioService>().listenerEnabled(*this); }

void AudioListener::onDisable() {
  if (auto* audio = world().findService<AudioService>()) audio->listenerDisabled(*this);
}

ENG_COMPONENT(AudioListener) {}

}  // namespace eng
