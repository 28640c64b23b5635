#pragma once
#include "engine/render/assets/bounding_box.h"
#include "engine/render/frame/render_frame.h"

namespace eng {

// A draw a camera or the shadow map will make: its bounds in the world, and its distance from
// the eye for the order they are drawn in.
struct QueuedDraw {
  const DrawItem* item;
  BoundingBox bounds;
  float distance;
};

}  // namespace eng
