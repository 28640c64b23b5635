#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animated.h"

namespace eng {

// Clip animation: named clip states played and cross-faded by name, each with its own speed,
// layer, wrap mode and time. A state is named after its clip unless added under another name.
class Animation : public AnimatedComponent {
 public:
  // The default clip: play() without a name, and what plays on enable with playAutomatically.
  std::shared_ptr<AnimationClip> clip;
  std::vector<std::shared_ptr<AnimationClip>> clips;
  bool playAutomatically = true;

  // The default clip (made a state if it is not one yet); false without one.
  bool play();
  // False, and nothing changes, when there is no state of that name.
  bool play(std::string_view name);
  bool crossFade(std::string_view name, float seconds = 0.3f);
  void stop();
  void stop(std::string_view name);
  bool isPlaying() const { return mixer().isPlaying(); }
  bool isPlaying(std::string_view name) const { return mixer().isPlaying(name); }

  AnimationState* state(std::string_view name) const { return mixer().find(name); }
  bool has(std::string_view name) const { return state(name) != nullptr; }
  // In the order they were added: the `clips` list first.
  const std::vector<std::unique_ptr<AnimationState>>& states() const { return mixer().states(); }
  int clipCount() const { return static_cast<int>(states().size()); }
  // How many states the scene's clips will make (the `clips` list, then the default clip, each
  // once), before the component has woken: what a scene check counts indices against.
  int clipsGiven() const;

  AnimationState& addClip(std::shared_ptr<AnimationClip> clip, std::string name);
  AnimationState& addClip(std::shared_ptr<AnimationClip> clip);

 protected:
  void onCreate() override;
  void onEnable() override;

 private:
  void adoptClips();
};

}  // namespace eng
