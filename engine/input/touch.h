#pragma once
#include "engine/core/math.h"

namespace eng {

// A finger's state within one frame. A finger that goes down reports Began for one frame, then
// Moved or Stationary while it stays, then Ended (or Cancelled) for one frame before it goes.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  // Screen pixels with the origin at the bottom-left and y up, so that dragging up gives a
  // positive vertical delta.
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};  // movement since the previous frame
  Vec2 startPosition{0, 0};  // where the finger went down
  double startTime = 0;      // the real time when it went down
  float farthest = 0;        // the farthest it has been from where it went down, screen pixels
  TouchPhase phase = TouchPhase::Began;
};

const char* touchPhaseName(TouchPhase phase);

}  // namespace eng
