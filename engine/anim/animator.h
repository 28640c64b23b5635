#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animated.h"

namespace eng {

// The states of a state-machine animator, from content/anims/<name>.animator.json:
//   {"default": "Idle", "states": [{"name": "Idle", "clip": "Specter_Idle", "speed": 1, "loop": true}]}
struct AnimatorController {
  struct State {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    bool loop = true;
  };
  std::string name;
  std::vector<State> states;
  std::string defaultState;  // empty: the first state

  // Null, with the reason logged, when the file is missing or wrong.
  static std::shared_ptr<AnimatorController> load(std::string_view name);
  static std::shared_ptr<AnimatorController> parse(std::string_view text, std::string name, std::string& error);
};

// A small state machine over clips: one state at a time, entered at once or by a cross-fade
// measured in the current state's length. A state that does not loop holds its last pose while
// its normalised time goes on past 1. It enters its default state when first enabled.
class Animator : public AnimatedComponent {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;

  void addState(std::string name, std::shared_ptr<AnimationClip> clip, float stateSpeed = 1, bool loop = true);
  bool hasState(std::string_view name) const { return mixer().find(name) != nullptr; }

  // Entering the current state again changes nothing. An unknown state is reported once and
  // ignored.
  void play(std::string_view state);
  // The fade lasts normalizedTransition times the length of the state playing now.
  void crossFade(std::string_view state, float normalizedTransition);

  // The state last entered (the target of a cross-fade under way).
  const std::string& currentState() const { return current_; }
  float normalizedTime() const;
  bool isInTransition() const;

 protected:
  void onCreate() override;
  void onEnable() override;
  float playbackRate() const override { return speed; }

 private:
  bool known(std::string_view state);
  void adoptController();

  std::string current_;
  std::shared_ptr<AnimatorController> adopted_;
  std::vector<std::string> reported_;
};

}  // namespace eng
