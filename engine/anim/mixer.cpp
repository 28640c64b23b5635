/*
 * Advances a set of named animation states and mixes their sampled tracks into one pose per object
 * path. Playing, fading and stopping change only the states' own playback fields; the pose follows
 * at the next update. An update takes the playing states through fade, time step and passed
 * events, then blends them, and halts the finished ones last. States sit behind unique_ptr, so
 * their addresses survive growth of the list.
 */
#include "engine/anim/mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

AnimationState::AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
    : name_(std::move(name)), clip_(std::move(clip)) {
  // A null clip becomes an empty one, here and in add, so clip_ can be dereferenced without a
  // check.
  if (!clip_) clip_ = std::make_shared<AnimationClip>();
}

// The state's own mode wins, then the clip's, then Once, so callers never receive Default.
WrapMode AnimationState::effectiveWrapMode() const {
  WrapMode m = wrapMode != WrapMode::Default ? wrapMode : clip_->wrapMode();
  return m == WrapMode::Default ? WrapMode::Once : m;
}

void AnimationState::setTime(float t) {
  time_ = t;
  fresh_ = true;
}

float AnimationState::normalizedTime() const {
  return length() > 0 ? static_cast<float>(time_ / length()) : 0.f;
}

void AnimationState::setNormalizedTime(float t) { setTime(t * length()); }

void AnimationState::start() {
  playing_ = true;
  time_ = 0;
  fresh_ = true;
  finished_ = false;
}

// Zeroing the weight matters to crossFade: a state started again after a halt fades in from 0.
void AnimationState::halt() {
  playing_ = false;
  time_ = 0;
  weight_ = 0;
  fading_ = false;
  finished_ = false;
}

// The rate suits a full swing between 0 and 1, so going from 0.5 to 1 with seconds = 2 takes one
// second. Seconds must be above zero; crossFade sends other values to play.
void AnimationState::fadeTo(float target, float seconds) {
  fading_ = true;
  fadeTarget_ = target;
  fadeRate_ = 1.f / seconds;
}

AnimationState& AnimationMixer::add(std::shared_ptr<AnimationClip> clip, std::string name) {
  if (AnimationState* s = find(name)) {
    // Only the clip changes: time, weight and playing flag carry on.
    s->clip_ = clip ? std::move(clip) : std::make_shared<AnimationClip>();
    return *s;
  }
  states_.push_back(std::make_unique<AnimationState>(std::move(name), std::move(clip)));
  return *states_.back();
}

AnimationState* AnimationMixer::find(std::string_view name) const {
  for (auto& s : states_)
    if (s->name() == name) return s.get();
  return nullptr;
}

bool AnimationMixer::play(std::string_view name) {
  AnimationState* target = find(name);
  if (!target) return false;
  for (auto& s : states_)
    if (s.get() != target && s->layer == target->layer && s->playing_) s->halt();
  if (!target->playing_) target->start();
  // setWeight also cancels a running fade, so a state that was fading out stays at full weight.
  target->setWeight(1);
  return true;
}

bool AnimationMixer::crossFade(std::string_view name, float seconds) {
  if (seconds <= 0) return play(name);
  AnimationState* target = find(name);
  if (!target) return false;
  for (auto& s : states_)
    if (s.get() != target && s->layer == target->layer && s->playing_) s->fadeTo(0, seconds);
  if (!target->playing_) target->start();
  target->fadeTo(1, seconds);
  return true;
}

void AnimationMixer::stop(std::string_view name) {
  if (AnimationState* s = find(name)) s->halt();
}

void AnimationMixer::stopAll() {
  for (auto& s : states_) s->halt();
}

bool AnimationMixer::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->playing_; });
}

bool AnimationMixer::isPlaying(std::string_view name) const {
  AnimationState* s = find(name);
  return s && s->playing_;
}

void AnimationMixer::update(float dt, std::vector<PosedTrack>& pose, std::vector<AnimationEvent>& events) {
  for (auto& owned : states_) {
    AnimationState& s = *owned;
    if (!s.playing_) continue;
    if (s.fading_) {
      float step = s.fadeRate_ * dt;
      // Clamping lands exactly on the target, which makes the equality test below reliable: 0.9
      // plus a step of 0.2 towards 1 gives 1.
      s.weight_ = s.weight_ < s.fadeTarget_ ? std::min(s.fadeTarget_, s.weight_ + step)
                                            : std::max(s.fadeTarget_, s.weight_ - step);
      if (s.weight_ == s.fadeTarget_) {
        s.fading_ = false;
        if (s.fadeTarget_ == 0) {
          // A state that has faded out leaves before its time moves, so it passes no events in
          // this update.
          s.halt();
          continue;
        }
      }
    }
    const double before = s.time_;
    s.time_ += static_cast<double>(dt) * s.speed;
    const WrapMode mode = s.effectiveWrapMode();
    if (mode == WrapMode::Once) {
      // Played backwards, a once-only clip ends at 0 instead of at its length.
      const double end = s.speed >= 0 ? s.length() : 0.0;
      if (s.speed >= 0 ? s.time_ >= end : s.time_ <= end) {
        s.time_ = end;
        s.finished_ = true;
      }
    }
    eventsPassed(*s.clip_, mode, before, s.time_, s.fresh_, events);
    s.fresh_ = false;
  }
  blend(pose);
  // Halting has to wait until after blend, which skips stopped states and would lose the last
  // frame.
  for (auto& s : states_)
    if (s->finished_) s->halt();
}

namespace {

// Sums one property over the states of a layer, then folds that layer into the total; remaining is
// the share still open to lower layers.
template <class V>
struct Channel {
  V value{}, layerValue{};
  float taken = 0, layerSum = 0, remaining = 1;

  void add(const V& v, float w) {
    layerValue += v * w;
    layerSum += w;
  }
  void closeLayer() {
    if (layerSum <= 0) return;
    // A layer's weights are scaled down only when they exceed 1. An upper layer summing to 0.5
    // takes 0.5; a lower one summing to 2 then gets the other 0.5, each of its weights multiplied
    // by 0.25.
    float take = std::min(layerSum, 1.f) * remaining;
    value += layerValue * (take / layerSum);
    taken += take;
    remaining -= take;
    layerValue = V{};
    layerSum = 0;
  }
};

struct Blend {
  std::string_view path;
  Channel<Vec3> position, scale;
  Channel<Quat> rotation;
  Quat reference{1, 0, 0, 0};
  bool hasReference = false;

  void addRotation(Quat q, float w) {
    // q and -q are the same turn; summing them must not cancel out.
    if (!hasReference) {
      reference = q;
      hasReference = true;
    } else if (glm::dot(reference, q) < 0) {
      q = -q;
    }
    rotation.add(q, w);
  }
  void closeLayer() {
    position.closeLayer();
    scale.closeLayer();
    rotation.closeLayer();
  }
};

}  // namespace

void AnimationMixer::blend(std::vector<PosedTrack>& pose) const {
  pose.clear();
  // Scratch lists kept between calls (one per thread), so that posing allocates nothing once
  // warm; blend never runs inside itself.
  static thread_local std::vector<const AnimationState*> order;
  static thread_local std::vector<Blend> blends;
  order.clear();
  blends.clear();
  for (auto& s : states_)
    if (s->playing_ && s->weight_ > 0) order.push_back(s.get());
  // Highest layer first, equal layers in play order: an insertion sort over a few states.
  for (std::size_t i = 1; i < order.size(); ++i)
    for (std::size_t j = i; j > 0 && order[j - 1]->layer < order[j]->layer; --j) std::swap(order[j - 1], order[j]);

  // The search is linear, and a returned reference holds only until the next new path, since
  // emplace_back may move the list.
  auto blendFor = [&](std::string_view path) -> Blend& {
    for (auto& b : blends)
      if (b.path == path) return b;
    blends.emplace_back().path = path;
    return blends.back();
  };
  for (size_t i = 0; i < order.size(); ++i) {
    const AnimationState& s = *order[i];
    const float at = clipTime(s.time_, s.length(), s.effectiveWrapMode());
    for (const TransformTrack& track : s.clip().tracks()) {
      TrackPose p = s.clip().sample(track, at);
      Blend& b = blendFor(track.path);
      if (p.position) b.position.add(*p.position, s.weight_);
      if (p.scale) b.scale.add(*p.scale, s.weight_);
      if (p.rotation) b.addRotation(*p.rotation, s.weight_);
    }
    // The sort keeps a layer's states adjacent, so a layer closes at its last state. Paths it did
    // not touch have a zero sum and keep their whole remaining share.
    if (i + 1 == order.size() || order[i + 1]->layer != s.layer)
      for (auto& b : blends) b.closeLayer();
  }
  for (const Blend& b : blends) {
    PosedTrack& out = pose.emplace_back();
    out.path = b.path;
    // Dividing by the share taken makes up missing weight: a lone clip at 0.3 holds 0.3 of its
    // value, and 0.3 / 0.3 restores it. Rotation needs only normalizing, which removes the same
    // factor.
    if (b.position.taken > 0) out.pose.position = b.position.value / b.position.taken;
    if (b.scale.taken > 0) out.pose.scale = b.scale.value / b.scale.taken;
    if (b.rotation.taken > 0) out.pose.rotation = glm::normalize(b.rotation.value);
  }
}

}  // namespace eng
