#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"

namespace eng {

// One clip as a set of animations plays it: its own speed, layer, wrap mode, running time and
// blend weight.
class AnimationState {
 public:
  AnimationState(std::string name, std::shared_ptr<AnimationClip> clip);

  const std::string& name() const { return name_; }
  AnimationClip& clip() const { return *clip_; }
  const std::shared_ptr<AnimationClip>& clipPtr() const { return clip_; }
  float length() const { return clip_->length(); }

  float speed = 1;
  int layer = 0;
  // Default follows the clip's own mode.
  WrapMode wrapMode = WrapMode::Default;
  WrapMode effectiveWrapMode() const;

  // Running time in seconds; it keeps growing through the cycles of a looping clip.
  float time() const { return static_cast<float>(time_); }
  void setTime(float t);
  // Running time over the length: 0.5 halfway through the first cycle, 1.5 halfway through the
  // second.
  float normalizedTime() const;
  void setNormalizedTime(float t);

  float weight() const { return weight_; }
  void setWeight(float w) { weight_ = w; fading_ = false; }
  bool playing() const { return playing_; }

 private:
  friend class AnimationMixer;
  void start();
  void halt();
  void fadeTo(float target, float seconds);

  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
  double time_ = 0;
  float weight_ = 0;
  bool playing_ = false;
  bool fresh_ = false;     // events at the current time have not fired yet
  bool fading_ = false;
  float fadeTarget_ = 0, fadeRate_ = 0;  // weight per second
  bool finished_ = false;  // a once-only clip reached its end this update
};

// A posed object of the animated hierarchy, by its path.
struct PosedTrack {
  std::string_view path;
  TrackPose pose;
};

// The set of states of one animated object and how they blend. Within a layer the weights
// share out what the layers above left over; whatever weight is missing at the end is made up
// by scaling, so a lone clip fading in still shows fully.
class AnimationMixer {
 public:
  // Adds a state, or gives an existing state of that name a new clip. Addresses stay valid.
  AnimationState& add(std::shared_ptr<AnimationClip> clip, std::string name);
  AnimationState* find(std::string_view name) const;
  const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

  // Plays at full weight and stops the other states of its layer. A state already playing goes
  // on from where it is.
  bool play(std::string_view name);
  // Fades the state in over `seconds` and the others of its layer out, stopping them once
  // faded out.
  bool crossFade(std::string_view name, float seconds);
  void stop(std::string_view name);
  void stopAll();
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;

  // Moves every playing state on by dt seconds: fades, events passed (appended to `events`),
  // the blended pose (into `pose`, replacing its contents); then once-only states that reached
  // their end stop, after being posed at their last frame.
  void update(float dt, std::vector<PosedTrack>& pose, std::vector<AnimationEvent>& events);

 private:
  void blend(std::vector<PosedTrack>& pose) const;

  std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace eng
