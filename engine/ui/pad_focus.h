#pragma once
#include <cstdint>

#include "engine/core/math.h"

namespace eng {

class InputState;
class UiControl;
class UiSystem;
struct UiDrawList;

// A game controller on the interface: the D-pad or the left stick moves a focus from control to
// control (the nearest one that a pointer could reach in that direction, so nothing hidden under
// a panel), A presses the focused button, left and right move a focused slider, and B presses
// the back button of what is on screen (a button marked `back`). The focus shows as a frame
// round its control, from the first move on; a touch or the mouse puts it away again.
class UiPadFocus {
 public:
  // Whether the pad drives the interface now; while it does not, nothing is focused.
  bool enabled = true;

  void update(UiSystem& system, const InputState& input, float unscaledDt);
  void draw(UiDrawList& list) const;
  UiControl* focused() const;

 private:
  void move(UiSystem& system, Vec2 direction);

  UiControl* focused_ = nullptr;
  uint64_t serial_ = 0;
  Vec2 heldDirection_{0, 0};  // the stick's direction while it is held over the threshold
  float repeatIn_ = 0;        // seconds until a held stick moves again
};

}  // namespace eng
