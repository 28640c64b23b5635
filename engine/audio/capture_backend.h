#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/spatial.h"

namespace eng {

// One thing that happened to a sound, as the capture backend saw it.
struct PlayedSound {
  enum class Kind { Play, OneShot, AtPoint, Pause, Resume, Stop };
  Kind kind = Kind::Play;
  std::string clip;  // empty when the voice had none
  VoiceId voice = 0; // 0 for a sound at a point
  float volume = 1.f;
  float pitch = 1.f;
  float spatialBlend = 0.f;
  bool loop = false;
  float startTime = 0.f;
  Vec3 position{0, 0, 0};
};

// Mixes nothing: it keeps each voice's state on a simulated clock (advanced by update) and
// records what was played, for tests of the components and as the silent fallback.
class CaptureBackend : public AudioBackend {
 public:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    Vec3 position{0, 0, 0};
    bool playing = false;
    bool paused = false;
    double time = 0;
    float pendingStart = 0;
    struct OneShot {
      std::shared_ptr<const AudioClip> clip;
      double elapsed = 0;
      float volumeScale = 1.f;
    };
    std::vector<OneShot> oneShots;
  };

  const char* name() const override { return "capture"; }

  VoiceId createVoice() override;
  void destroyVoice(VoiceId voice) override;
  void setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
  void configure(VoiceId voice, const VoiceSettings& settings) override;
  void setPosition(VoiceId voice, const Vec3& position) override;
  void play(VoiceId voice) override;
  void playOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volumeScale) override;
  void pause(VoiceId voice) override;
  void resume(VoiceId voice) override;
  void stop(VoiceId voice) override;
  bool isPlaying(VoiceId voice) const override;
  float time(VoiceId voice) const override;
  void setTime(VoiceId voice, float seconds) override;
  void playAtPoint(std::shared_ptr<const AudioClip> clip, const Vec3& position, float volume) override;
  void setListener(const Vec3& position, const Quat& rotation) override;
  void sounding(std::vector<SoundingClip>& out) const override;
  void update(float realDelta) override;
  void hold(bool held) override { held_ = held; }
  bool held() const { return held_; }

  // The silent fallback keeps no record.
  void setRecording(bool on) { recording_ = on; }
  const std::vector<PlayedSound>& played() const { return played_; }
  // Names of the clips started (plays, one-shots, sounds at a point), in order.
  std::vector<std::string> clipsStarted() const;
  void clear() { played_.clear(); }

  const Voice* voice(VoiceId id) const;
  int voiceCount() const { return static_cast<int>(voices_.size()); }
  int pointSoundsPlaying() const { return static_cast<int>(pointSounds_.size()); }
  // How loud and from where the listener hears a voice now.
  SpatialMix heard(VoiceId id) const;
  Vec3 listenerPosition() const { return listenerPosition_; }

 private:
  bool held_ = false;
  struct PointSound {
    std::shared_ptr<const AudioClip> clip;
    double elapsed = 0;
    Vec3 position{0, 0, 0};
    float volume = 1.f;
  };
  Voice* find(VoiceId id);
  void record(PlayedSound::Kind kind, VoiceId id, const Voice& v, const AudioClip* clip, float volume);

  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<PointSound> pointSounds_;
  std::vector<PlayedSound> played_;
  VoiceId next_ = 1;
  bool recording_ = true;
  Vec3 listenerPosition_{0, 0, 0};
  Quat listenerRotation_{1, 0, 0, 0};
};

}  // namespace eng
