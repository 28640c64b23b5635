/*
 * Turns clips into named mixer states and passes play, cross-fade and stop requests on to the
 * mixer held by the base class. The clips come from the `clips` and `clip` fields; adoptClips runs
 * on create, on enable and before the default clip plays, and skips names that already have a
 * state, so running it again is harmless.
 */
#include "engine/anim/animation.h"

#include <algorithm>

#include "engine/scene/registry.h"

namespace eng {

ENG_COMPONENT(Animation) {
  t.field("clip", &Animation::clip).namesContent();
  t.field("clips", &Animation::clips).namesContent();
  t.field("playAutomatically", &Animation::playAutomatically);
}

void Animation::onCreate() { adoptClips(); }

void Animation::onEnable() {
  AnimatedComponent::onEnable();
  adoptClips();
  if (playAutomatically && clip) play();
}

// Clips set in the fields after creation (by code rather than by a scene) become states too.
void Animation::adoptClips() {
  for (const auto& c : clips)
    if (c && !has(c->name())) addClip(c);
  if (clip && !has(clip->name())) addClip(clip);
}

int Animation::clipsGiven() const {
  // Counts by name, as adoptClips does: clips A, B, A with default B give 2. The views stay valid
  // because the fields hold the clips throughout.
  std::vector<std::string_view> names;
  auto count = [&](const std::shared_ptr<AnimationClip>& c) {
    if (c && std::find(names.begin(), names.end(), c->name()) == names.end()) names.push_back(c->name());
  };
  for (const auto& c : clips) count(c);
  count(clip);
  return static_cast<int>(names.size());
}

bool Animation::play() {
  if (!clip) return false;
  // `clip` may have been assigned since the last enable, and play by name needs a state to find.
  adoptClips();
  return play(clip->name());
}

bool Animation::play(std::string_view name) { return mixer().play(name); }

bool Animation::crossFade(std::string_view name, float seconds) { return mixer().crossFade(name, seconds); }

void Animation::stop() { mixer().stopAll(); }

void Animation::stop(std::string_view name) { mixer().stop(name); }

AnimationState& Animation::addClip(std::shared_ptr<AnimationClip> c, std::string name) {
  return mixer().add(std::move(c), std::move(name));
}

AnimationState& Animation::addClip(std::shared_ptr<AnimationClip> c) {
  // The name is copied out before `c` is moved from; a null clip gives an empty name.
  std::string name = c ? c->name() : std::string();
  return addClip(std::move(c), std::move(name));
}

}  // namespace eng
