/*
 * Turns a component's plain fields into calls on an audio backend voice. A source registers with
 * the service on first use and gets its voice only when it has to play or keep a start time. Calls
 * that act on the voice go through voice(), which first sends a changed clip, changed settings and
 * the current position, so the backend acts on up-to-date state. voiceClip_ and sent_ hold what
 * was last sent, so unchanged values are not sent again. Disabling stops the sound but keeps the
 * voice; onDestroy gives it up and unregisters.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"

namespace eng {

AudioService& AudioSource::audio() const {
  // Whichever caller comes first registers the source, even a const one such as settings reached
  // through voice(), hence the mutable members and the const_cast.
  if (!service_) {
    service_ = &world().service<AudioService>();
    service_->add(const_cast<AudioSource&>(*this));
  }
  return *service_;
}

VoiceSettings AudioSource::settings() const {
  VoiceSettings s;
  s.loop = loop;
  s.volume = volume;
  s.pitch = pitch;
  s.spatialBlend = spatialBlend;
  s.rolloff = rolloffMode;
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  s.priority = priority;
  return s;
}

VoiceId AudioSource::voice() const {
  AudioBackend& backend = audio().backend();
  if (!voice_) {
    voice_ = backend.createVoice();
    voiceClip_.reset();
    // A new voice is configured with plain defaults so that sent_ matches what the backend holds;
    // sync then sends only real differences.
    sent_ = VoiceSettings{};
    backend.configure(voice_, sent_);
  }
  sync();
  return voice_;
}

void AudioSource::sync() const {
  if (!voice_ || !service_) return;
  AudioBackend& backend = service_->backend();
  if (clip != voiceClip_) {
    backend.setClip(voice_, clip);
    voiceClip_ = clip;
  }
  const VoiceSettings s = settings();
  if (!(s == sent_)) {
    backend.configure(voice_, s);
    sent_ = s;
  }
  backend.setPosition(voice_, transform().position());
}

// A sibling may play this source from its own enable hook before this one's has run, so the
// test is the flag and the object, not the hook having run.
bool AudioSource::canPlay(const char* what) const {
  if (enabled() && object().activeInHierarchy()) return true;
  log::warning(fmt::format("Audio: cannot {} on the disabled audio source of {}", what, object().path()));
  return false;
}

void AudioSource::Play() {
  if (!clip || !canPlay("play")) return;
  audio().backend().play(voice());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot || !canPlay("play a one-shot")) return;
  audio().backend().playOneShot(voice(), oneShot, volumeScale);
}

void AudioSource::Pause() {
  // Without a voice nothing can be sounding, so none is made just to pause it.
  if (voice_) audio().backend().pause(voice());
}

void AudioSource::UnPause() {
  if (voice_) audio().backend().resume(voice());
}

void AudioSource::Stop() {
  if (voice_) audio().backend().stop(voice());
}

bool AudioSource::isPlaying() const { return voice_ && audio().backend().isPlaying(voice()); }

float AudioSource::time() const { return voice_ ? audio().backend().time(voice()) : 0.f; }

// Unlike time(), this makes the voice if needed, because a start time chosen before Play has to be
// kept there.
void AudioSource::setTime(float seconds) { audio().backend().setTime(voice(), seconds); }

void AudioSource::onCreate() { audio(); }

void AudioSource::onEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() { Stop(); }

void AudioSource::onDestroy() {
  // A source that never registered has nothing to undo. The voice goes while service_ still leads
  // to its backend.
  if (!service_) return;
  if (voice_) service_->backend().destroyVoice(voice_);
  voice_ = 0;
  service_->remove(*this);
  service_ = nullptr;
}

ENG_COMPONENT(AudioSource) {
  t.field("clip", &AudioSource::clip);
  t.field("loop", &AudioSource::loop);
  t.field("volume", &AudioSource::volume).atLeast(0).atMost(1);
  t.field("pitch", &AudioSource::pitch);
  t.field("spatialBlend", &AudioSource::spatialBlend).atLeast(0).atMost(1);
  t.field("rolloffMode", &AudioSource::rolloffMode);
  t.field("minDistance", &AudioSource::minDistance).atLeast(0);
  t.field("maxDistance", &AudioSource::maxDistance).atLeast(0);
  t.ordered("minDistance", "maxDistance");
  t.field("priority", &AudioSource::priority);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.op("Play", &AudioSource::Play);
  t.op("Pause", &AudioSource::Pause);
  t.op("UnPause", &AudioSource::UnPause);
  t.op("Stop", &AudioSource::Stop);
}

}  // namespace eng
