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

 protected:
  void onStart() override;

 private:
  eng::Ref<eng::AudioSource> audioSource_;
};
