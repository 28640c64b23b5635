#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace eng {

// One playing channel of a backend; 0 is no voice.
using VoiceId = uint32_t;

enum class Rolloff { Logarithmic = 0, Linear = 1 };

// How a voice sounds. Distances are in world units; the volume falls off between minDistance
// and maxDistance and the spatial blend mixes between a flat 2D sound (0) and a placed one (1).
struct VoiceSettings {
  bool loop = false;
  float volume = 1.f;
  float pitch = 1.f;
  float spatialBlend = 0.f;
  Rolloff rolloff = Rolloff::Logarithmic;
  float minDistance = 1.f;
  float maxDistance = 500.f;
  int priority = 128;  // 0 is the most important, 256 the least
  friend bool operator==(const VoiceSettings&, const VoiceSettings&) = default;
};

// A clip sounding now, from where and how.
struct SoundingClip {
  const AudioClip* clip = nullptr;
  Vec3 position{0, 0, 0};
  VoiceSettings settings;  // a one-shot's volume scale included
};

// Where sound goes out: OpenAL on a device, OpenAL rendering into memory, or a recorder.
// Every call with an unknown voice is ignored.
//
// Playing rules shared by every backend: play() restarts a voice from its start time (0 unless
// setTime was called while it was stopped), except that a paused voice resumes where it was.
// Changing the clip stops the voice. One-shots started on a voice follow its position, count
// for isPlaying and are paused and stopped with it; sounds played at a point free themselves.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;

  virtual VoiceId createVoice() = 0;
  virtual void destroyVoice(VoiceId voice) = 0;
  virtual void setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
  virtual void configure(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void setPosition(VoiceId voice, const Vec3& position) = 0;

  virtual void play(VoiceId voice) = 0;
  virtual void playOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volumeScale) = 0;
  virtual void pause(VoiceId voice) = 0;
  virtual void resume(VoiceId voice) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual bool isPlaying(VoiceId voice) const = 0;
  // Seconds into the clip; sets the start of the next play() when the voice is stopped.
  virtual float time(VoiceId voice) const = 0;
  virtual void setTime(VoiceId voice, float seconds) = 0;

  // A fully placed sound with logarithmic roll-off from 1 to 500 units that frees itself.
  virtual void playAtPoint(std::shared_ptr<const AudioClip> clip, const Vec3& position, float volume) = 0;

  virtual void setListener(const Vec3& position, const Quat& rotation) = 0;

  // Adds to `out` every clip sounding now: voices' own, their one-shots, sounds at a point.
  // Paused and held sounds are not sounding.
  virtual void sounding(std::vector<SoundingClip>& out) const = 0;

  // The whole output stands still while the application is in the background: every sound
  // keeps its place and goes on from there when released. Voices keep their own paused state.
  virtual void hold(bool held) = 0;
  // Once a frame, after positions are set: applies the placement and frees finished sounds.
  virtual void update(float realDelta) = 0;
};

// The settings of a sound played at a point.
inline VoiceSettings pointSoundSettings(float volume) {
  VoiceSettings s;
  s.volume = volume;
  s.spatialBlend = 1.f;
  return s;
}

}  // namespace eng
