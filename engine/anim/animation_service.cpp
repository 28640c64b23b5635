/*
 * Keeps a list of enabled animations and steps each by the frame's delta, tolerating additions and
 * removals made by event handlers during the walk.
 */
#include "engine/anim/animation_service.h"

#include <algorithm>

#include "engine/anim/animated.h"
#include "engine/core/world.h"

namespace eng {

void AnimationService::add(AnimatedComponent& c) {
  if (std::find(animated_.begin(), animated_.end(), &c) == animated_.end()) animated_.push_back(&c);
}

void AnimationService::remove(AnimatedComponent& c) {
  auto it = std::find(animated_.begin(), animated_.end(), &c);
  if (it == animated_.end()) return;
  // Events may switch animations off while the list is being walked: leave a hole, sweep later.
  if (walking_) {
    *it = nullptr;
    holes_ = true;
  } else {
    animated_.erase(it);
  }
}

void AnimationService::animate() {
  const float dt = world().time().delta();
  walking_ = true;
  // Walks by index and rereads the size, because a handler may enable another animation and grow
  // the vector, which would invalidate iterators. Such a newcomer is stepped in the same pass.
  for (size_t i = 0; i < animated_.size(); ++i)
    if (AnimatedComponent* c = animated_[i]) c->animate(dt);
  walking_ = false;
  if (holes_) {
    animated_.erase(std::remove(animated_.begin(), animated_.end(), nullptr), animated_.end());
    holes_ = false;
  }
}

}  // namespace eng
