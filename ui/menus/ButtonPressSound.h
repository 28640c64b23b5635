#pragma once
#include <memory>

#include "engine/core/component.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

// The click every button under this object makes when it is pressed, played flat (not placed in
// the world) on an audio source of this object's own.
class ButtonPressSound : public eng::Component {
 public:
  // Tunable.
  std::shared_ptr<eng::AudioClip> clip;
  float volume = 0.7f;

 protected:
  void onStart() override;

 private:
  eng::Ref<eng::AudioSource> source_;
};
