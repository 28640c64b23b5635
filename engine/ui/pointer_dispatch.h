#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"

namespace eng {

// Hands each finger of the frame to the control it went down on: down, drags, up, and a click
// when it lifts over the same control. The mouse, when there is one, highlights what it hovers.
// A press on nothing (or on a graphic with no control) clears the selection, and a press and
// release on the same element with no control is a tap on that element.
class UiPointerDispatch {
 public:
  std::function<void(UiElement&)> onTap;

  // `canvases` top-most first, laid out this frame.
  void process(const InputState& input, const std::vector<UiCanvas*>& canvases, float unscaledDt);
  // Whether this finger went down on the interface (and so is not a tap on the world).
  bool pressedOnUi(int fingerId) const;
  UiControl* pressedControl(int fingerId) const;

 private:
  struct Handle {
    UiControl* control = nullptr;
    uint64_t serial = 0;
  };
  struct Press {
    int finger;
    Handle target;
    UiElement* element;  // compared, never followed: it may be gone by the release
    bool onUi;
    bool released = false;
  };
  UiControl* live(const Handle& h) const;
  void cancelHidden(const Touch& t, Press& p);
  UiElement* hit(const std::vector<UiCanvas*>& canvases, Vec2 point) const;
  void setSelected(UiControl* c);
  void setHovered(UiControl* c);

  std::vector<Press> presses_;
  std::vector<UiControl*> liveControls_;
  Handle hovered_, selected_;
};

}  // namespace eng
