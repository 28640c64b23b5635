#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

// Sound through OpenAL Soft. Roll-off and the 2D/3D blend are worked out here (OpenAL only
// pans each voice toward its direction), so every backend agrees on how loud a sound is.
// Voices take an OpenAL source only while they sound; when the device runs out, the least
// important sound (highest priority number) gives its source up or the new one stays silent.
class OpenALBackend : public AudioBackend {
 public:
  // The default output device; null and the reason when there is none.
  static std::unique_ptr<OpenALBackend> openDevice(std::string& error);
  ~OpenALBackend() override;

  const char* name() const override { return "OpenAL"; }
  std::string deviceName() const;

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
  void hold(bool held) override;

  // OpenAL sources in use, for tests and the benchmark.
  int sourcesInUse() const;

 protected:
  struct Impl;
  explicit OpenALBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// OpenAL mixing into memory (ALC_SOFT_loopback) instead of a device, HRTF off, so tests hear
// exactly what would have gone out.
class LoopbackBackend : public OpenALBackend {
 public:
  // `sources` caps the OpenAL sources it takes (0: as many as the library gives), to try
  // running out of them.
  static std::unique_ptr<LoopbackBackend> open(int sampleRate, std::string& error, int sources = 0);
  // Mixes the next `frames` frames: interleaved left and right floats.
  std::vector<float> render(int frames);
  void renderInto(float* out, int frames);

 private:
  explicit LoopbackBackend(std::unique_ptr<Impl> impl);
};

}  // namespace eng
