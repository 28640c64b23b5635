/*
 * Selects a clip by index and plays it from the start through a single source. The requests share
 * selectedAudioIndex and reach the source through audioSource(), which finds or adds it, so they
 * work before onStart has run. Playing also sets the source's volume each time, from the loudness
 * remembered at the first sound.
 */
#include "game/AudioPlayer.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "game/PlayerOptions.h"
#include "game/SoundClips.h"

using namespace eng;

ENG_COMPONENT(AudioPlayer) {
  t.field("audioClips", &AudioPlayer::audioClips);
  t.field("selectedAudioIndex", &AudioPlayer::selectedAudioIndex);
  t.op("PlayAudioByIndex", &AudioPlayer::PlayAudioByIndex);
  t.op("SetSelectedAudio", &AudioPlayer::SetSelectedAudio);
  t.op("PlaySelectedAudio", &AudioPlayer::PlaySelectedAudio);
  t.op("StopAudio", &AudioPlayer::StopAudio);
  t.op("PauseAudio", &AudioPlayer::PauseAudio);
  t.op("ResumeAudio", &AudioPlayer::ResumeAudio);
}

void AudioPlayer::onStart() {
  audioSource();
  if (audioClips.empty())
    log::warning("No hay clips de audio asignados al AudioPlayer.");
  else
    log::info("AudioPlayer iniciado con " + std::to_string(audioClips.size()) + " clips de audio.");
}

// Taken on first need as well as before the first frame: another component's start-up may
// already ask for a sound.
AudioSource* AudioPlayer::audioSource() {
  if (!audioSource_) {
    AudioSource* own = getComponent<AudioSource>();
    // A source already on the object is preferred, as it carries the scene's settings; one is
    // added just when there is none.
    audioSource_ = own ? own : &object().addComponent<AudioSource>();
  }
  return audioSource_.get();
}

void AudioPlayer::PlayAudioByIndex(int index) {
  SetSelectedAudio(index);
  PlaySelectedAudio();
}

void AudioPlayer::SetSelectedAudio(int index) {
  // An index out of range leaves the selection as it was.
  if (index >= 0 && index < GetAudioCount()) {
    selectedAudioIndex = index;
    log::info("Audio seleccionado: " + std::to_string(index));
  } else {
    log::warning("Índice de audio fuera de rango: " + std::to_string(index));
  }
}

void AudioPlayer::PlaySelectedAudio() {
  // Checked again because selectedAudioIndex is a public, tunable field and can be set without
  // passing through SetSelectedAudio.
  if (audioClips.empty() || selectedAudioIndex < 0 || selectedAudioIndex >= GetAudioCount()) {
    log::warning("No se puede reproducir el audio. Índice inválido o no hay clips disponibles.");
    return;
  }
  AudioSource* source = audioSource();
  // A paused source would otherwise resume mid-clip instead of starting over.
  source->Stop();
  source->clip = audioClips[selectedAudioIndex];
  // Read once, while still below zero, because the lines below overwrite the source's volume. With
  // an own volume of 0.5 a softened screamer plays at 0.16; reading that back would make the next
  // one 0.0512.
  if (ownVolume_ < 0) ownVolume_ = source->volume;
  const bool softened = selectedAudioIndex == sfx::Screamer && options::read(options::kSoftScreamers);
  source->volume = softened ? ownVolume_ * kSoftScreamerVolume : ownVolume_;
  source->Play();
  log::info("Reproduciendo audio: " + std::to_string(selectedAudioIndex));
}

void AudioPlayer::StopAudio() {
  AudioSource* source = audioSource();
  if (!source->isPlaying()) return;
  source->Stop();
  log::info("Audio detenido.");
}

void AudioPlayer::PauseAudio() {
  AudioSource* source = audioSource();
  if (!source->isPlaying()) return;
  source->Pause();
  log::info("Audio pausado.");
}

void AudioPlayer::ResumeAudio() {
  AudioSource* source = audioSource();
  // Without a clip there is nothing to resume, and a source already playing is left alone.
  if (source->isPlaying() || !source->clip) return;
  source->UnPause();
  log::info("Audio reanudado.");
}
