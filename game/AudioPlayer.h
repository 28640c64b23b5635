#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace eng {
class AudioSource;
struct AudioClip;
}  // namespace eng

// The level's shared player of short sound effects (on "AudioSFX"): a list of clips addressed
// by index, all through one audio source, so a new effect cuts off the one before.
class AudioPlayer : public eng::Component {
 public:
  // Tunable.
  std::vector<std::shared_ptr<eng::AudioClip>> audioClips;
  int selectedAudioIndex = 0;

  void PlayAudioByIndex(int index);
  void SetSelectedAudio(int index);
  void PlaySelectedAudio();
  void StopAudio();
  void PauseAudio();
  void ResumeAudio();
  int GetAudioCount() const { return static_cast<int>(audioClips.size()); }

  // The game over silences the source directly before the death sound.
  eng::AudioSource* audioSource();

  // How loud a screamer plays, of the source's own loudness, with SOFTER SCREAMERS on (-10 dB).
  static constexpr float kSoftScreamerVolume = 0.32f;

 protected:
  void onStart() override;

 private:
  eng::Ref<eng::AudioSource> audioSource_;
  float ownVolume_ = -1;  // the source's loudness as the scene set it, taken at the first sound
};
