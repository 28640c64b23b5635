#pragma once
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace eng {

class AudioService;

// A sound emitter on a scene object. The fields are read every frame, so changing `volume` or
// `pitch` is heard from the end of that frame; changing `clip` stops the old clip at once.
// Play restarts the clip, except that a paused source resumes where it was (setTime before
// Play chooses where it starts). One-shots ride on the source: they follow it, count for
// isPlaying and stop with it.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1.f;
  float pitch = 1.f;
  float spatialBlend = 0.f;  // 0 flat 2D, 1 placed in the world
  Rolloff rolloffMode = Rolloff::Logarithmic;  // in scene files 0 logarithmic, 1 linear
  float minDistance = 1.f;
  float maxDistance = 500.f;
  int priority = 128;  // 0 the most important, 256 the least
  bool playOnAwake = true;

  void Play();
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.f);
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const;
  float time() const;
  void setTime(float seconds);

  VoiceSettings settings() const;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class AudioService;
  AudioService& audio() const;
  // The voice, made on first need; the clip and settings are brought up to date.
  VoiceId voice() const;
  void sync() const;
  bool canPlay(const char* what) const;

  mutable AudioService* service_ = nullptr;
  mutable VoiceId voice_ = 0;
  mutable std::shared_ptr<AudioClip> voiceClip_;
  mutable VoiceSettings sent_;
};

}  // namespace eng
