#pragma once
#include <vector>

#include "engine/core/service.h"

namespace eng {

class AnimatedComponent;

// Moves every enabled animation on by the frame's game time, in the animation phase of the
// frame (after routines, before the after-frame hooks that adjust the posed bones).
class AnimationService : public Service {
 public:
  explicit AnimationService(World& world) : Service(world) {}

  void add(AnimatedComponent& c);
  void remove(AnimatedComponent& c);
  void animate() override;

 private:
  std::vector<AnimatedComponent*> animated_;
  bool walking_ = false;
  bool holes_ = false;
};

}  // namespace eng
