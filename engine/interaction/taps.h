#pragma once
#include "engine/core/service.h"

namespace eng {

// A finger (or the mouse) going down on the scene rather than on the interface: the first
// collider along the main camera's ray through that point is told it was tapped.
class Taps : public Service {
 public:
  explicit Taps(World& world) : Service(world) {}
  int order() const override { return -40; }  // after the input and the interface have seen the touch
  float maxDistance = 100;

  void beginFrame() override;
};

}  // namespace eng
