#pragma once
#include "engine/core/service.h"

namespace eng {

// A tap of a finger (or the mouse) on the scene rather than on the interface: the first collider
// along the main camera's ray through that point is told it was tapped. A finger held to walk or
// dragged to look taps nothing.
class Taps : public Service {
 public:
  explicit Taps(World& world) : Service(world) {}
  int order() const override { return -40; }  // after the input and the interface have seen the touch
  float maxDistance = 100;

  void beginFrame() override;
};

}  // namespace eng
