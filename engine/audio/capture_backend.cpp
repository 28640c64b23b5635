/*
 * Simulates playback without producing sound. Calls change the state of a voice in voices_, or add
 * a point sound that belongs to no voice, and record() notes what happened while recording is on.
 * Nothing moves until update() advances the clocks by real time, which is also where clips loop or
 * end. Main clips, one-shots and point sounds keep separate clocks. Calls with an unknown voice id
 * do nothing or return a silent answer.
 */
#include "engine/audio/capture_backend.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
double lengthOf(const std::shared_ptr<const AudioClip>& clip) { return clip ? clip->length() : 0.0; }
}  // namespace

CaptureBackend::Voice* CaptureBackend::find(VoiceId id) {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

const CaptureBackend::Voice* CaptureBackend::voice(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

// Copies the voice's state as it is now, so callers change the voice first and record after.
// Volume comes separately because a one-shot's is scaled.
void CaptureBackend::record(PlayedSound::Kind kind, VoiceId id, const Voice& v, const AudioClip* clip, float volume) {
  if (!recording_) return;
  PlayedSound p;
  p.kind = kind;
  p.clip = clip ? clip->name : std::string();
  p.voice = id;
  p.volume = volume;
  p.pitch = v.settings.pitch;
  p.spatialBlend = v.settings.spatialBlend;
  p.loop = v.settings.loop;
  p.startTime = static_cast<float>(v.time);
  p.position = v.position;
  played_.push_back(std::move(p));
}

VoiceId CaptureBackend::createVoice() {
  const VoiceId id = next_++;
  voices_[id] = Voice{};
  return id;
}

void CaptureBackend::destroyVoice(VoiceId id) { voices_.erase(id); }

void CaptureBackend::setClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
  Voice* v = find(id);
  // Setting the same clip again must not interrupt it; a different one drops the position and any
  // pending start.
  if (!v || v->clip == clip) return;
  v->playing = v->paused = false;
  v->time = 0;
  v->pendingStart = 0;
  v->clip = std::move(clip);
}

void CaptureBackend::configure(VoiceId id, const VoiceSettings& settings) {
  if (Voice* v = find(id)) v->settings = settings;
}

void CaptureBackend::setPosition(VoiceId id, const Vec3& position) {
  if (Voice* v = find(id)) v->position = position;
}

void CaptureBackend::play(VoiceId id) {
  Voice* v = find(id);
  if (!v || !v->clip) return;
  if (v->paused) {
    resume(id);
    return;
  }
  v->playing = true;
  // The pending start serves one play: after setTime(2) on a silent voice, play begins at 2 and
  // the next play at 0.
  v->time = v->pendingStart;
  v->pendingStart = 0;
  record(PlayedSound::Kind::Play, id, *v, v->clip.get(), v->settings.volume);
}

void CaptureBackend::playOneShot(VoiceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) {
  Voice* v = find(id);
  if (!v || !clip) return;
  // Recorded before the push, which moves the clip away. A voice at volume 0.5 with a scale of 0.5
  // is recorded at 0.25.
  record(PlayedSound::Kind::OneShot, id, *v, clip.get(), v->settings.volume * volumeScale);
  v->oneShots.push_back({std::move(clip), 0, volumeScale});
}

void CaptureBackend::pause(VoiceId id) {
  Voice* v = find(id);
  // isPlaying is false for a paused voice, so pausing twice records one event.
  if (!v || !isPlaying(id)) return;
  v->paused = true;
  record(PlayedSound::Kind::Pause, id, *v, v->clip.get(), v->settings.volume);
}

void CaptureBackend::resume(VoiceId id) {
  Voice* v = find(id);
  if (!v || !v->paused) return;
  v->paused = false;
  // A setTime made during the pause was parked in pendingStart and takes effect here.
  if (v->pendingStart > 0) {
    v->time = v->pendingStart;
    v->pendingStart = 0;
  }
  record(PlayedSound::Kind::Resume, id, *v, v->clip.get(), v->settings.volume);
}

void CaptureBackend::stop(VoiceId id) {
  Voice* v = find(id);
  if (!v) return;
  // Read before the flags are cleared. A paused clip still counts, since pause leaves playing set.
  const bool wasSounding = v->playing || !v->oneShots.empty();
  v->playing = v->paused = false;
  v->oneShots.clear();
  v->time = 0;
  if (wasSounding) record(PlayedSound::Kind::Stop, id, *v, v->clip.get(), v->settings.volume);
}

bool CaptureBackend::isPlaying(VoiceId id) const {
  const Voice* v = voice(id);
  return v && !v->paused && (v->playing || !v->oneShots.empty());
}

float CaptureBackend::time(VoiceId id) const {
  const Voice* v = voice(id);
  if (!v) return 0.f;
  return v->playing && v->pendingStart <= 0 ? static_cast<float>(v->time) : v->pendingStart;
}

void CaptureBackend::setTime(VoiceId id, float seconds) {
  Voice* v = find(id);
  if (!v) return;
  // Without a clip the length is 0, so the time becomes 0.
  seconds = std::clamp(seconds, 0.f, static_cast<float>(lengthOf(v->clip)));
  if (v->playing && !v->paused)
    v->time = seconds;
  else
    v->pendingStart = seconds;
}

void CaptureBackend::playAtPoint(std::shared_ptr<const AudioClip> clip, const Vec3& position, float volume) {
  if (!clip) return;
  Voice shape;
  shape.settings = pointSoundSettings(volume);
  shape.position = position;
  // Voice ids start at 1, so 0 cannot be mistaken for a voice.
  record(PlayedSound::Kind::AtPoint, 0, shape, clip.get(), volume);
  pointSounds_.push_back({std::move(clip), 0, position, volume});
}

void CaptureBackend::setListener(const Vec3& position, const Quat& rotation) {
  listenerPosition_ = position;
  listenerRotation_ = rotation;
}

void CaptureBackend::sounding(std::vector<SoundingClip>& out) const {
  if (held_) return;
  for (const auto& [id, v] : voices_) {
    if (v.paused) continue;
    if (v.playing) out.push_back({v.clip.get(), v.position, v.settings});
    for (const Voice::OneShot& o : v.oneShots) {
      SoundingClip s{o.clip.get(), v.position, v.settings};
      s.settings.volume *= o.volumeScale;
      out.push_back(s);
    }
  }
  for (const PointSound& p : pointSounds_) out.push_back({p.clip.get(), p.position, pointSoundSettings(p.volume)});
}

void CaptureBackend::update(float realDelta) {
  // Holding stops all clocks at once, and a negative delta counts as zero so that time never runs
  // backwards.
  const double dt = held_ ? 0.0 : std::max(0.f, realDelta);
  for (auto& [id, v] : voices_) {
    if (v.paused) continue;
    // Pitch scales speed: 0.1 s at pitch 2 advances the clip by 0.2 s. A negative pitch leaves it
    // standing.
    const double step = dt * std::max(0.f, v.settings.pitch);
    if (v.playing) {
      const double length = lengthOf(v.clip);
      v.time += step;
      if (v.time >= length) {
        if (v.settings.loop && length > 0) {
          // The remainder copes with a step longer than the clip: at 6.5 s into a 2 s loop the
          // clock lands on 0.5. A clip of zero length is ended instead, as it has no remainder.
          v.time = std::fmod(v.time, length);
        } else {
          v.playing = false;
          v.time = 0;
        }
      }
    }
    for (auto& o : v.oneShots) o.elapsed += step;
    std::erase_if(v.oneShots, [](const Voice::OneShot& o) { return o.elapsed >= lengthOf(o.clip); });
  }
  for (auto& p : pointSounds_) p.elapsed += dt;
  std::erase_if(pointSounds_, [](const PointSound& p) { return p.elapsed >= lengthOf(p.clip); });
}

std::vector<std::string> CaptureBackend::clipsStarted() const {
  std::vector<std::string> out;
  for (const PlayedSound& p : played_)
    if (p.kind == PlayedSound::Kind::Play || p.kind == PlayedSound::Kind::OneShot || p.kind == PlayedSound::Kind::AtPoint)
      out.push_back(p.clip);
  return out;
}

SpatialMix CaptureBackend::heard(VoiceId id) const {
  const Voice* v = voice(id);
  if (!v) return {0.f, kForward};
  return spatialMix(v->settings, v->position, listenerPosition_, listenerRotation_);
}

}  // namespace eng
