#pragma once
#include <string>
#include <vector>

#include "engine/anim/mixer.h"
#include "engine/core/component.h"

namespace eng {

// What the clip animation and the state-machine animator share: a mixer of clip states that
// the animation service moves on in the frame's animation phase, whose pose lands on the
// object and its descendants and whose events call named operations of the object's
// components.
class AnimatedComponent : public Component {
 public:
  AnimationMixer& mixer() { return mixer_; }
  const AnimationMixer& mixer() const { return mixer_; }

  // One step of `dt` seconds of game time; the animation service calls it.
  void animate(float dt);

 protected:
  void onEnable() override;
  void onDisable() override;
  virtual float playbackRate() const { return 1.f; }

 private:
  Transform* bind(std::string_view path);
  void apply(const std::vector<PosedTrack>& pose);
  void dispatch(const AnimationEvent& event);

  struct Binding {
    std::string path;
    Ref<SceneObject> target;
  };

  AnimationMixer mixer_;
  std::vector<Binding> bindings_;
  std::vector<std::string> reported_;  // paths and operations already warned about
  std::vector<PosedTrack> pose_;
  std::vector<AnimationEvent> events_;
};

}  // namespace eng
