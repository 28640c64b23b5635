#pragma once
#include "engine/core/component.h"

namespace eng {
class AudioSource;
}

// A zone of the clock puzzle: whoever stands in it turns its clock hand, with a grinding
// sound while it turns.
class Manecilla : public eng::Component {
 public:
  static constexpr float kDegreesPerSecond = 14;

  // Tunable.
  eng::Ref<eng::SceneObject> manecilla;
  eng::Ref<eng::AudioSource> audioSource;

 protected:
  void onTriggerStay(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;

 private:
  bool isPlaying = false;
};
