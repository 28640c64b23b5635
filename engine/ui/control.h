#pragma once
#include <cstdint>

#include "engine/core/math.h"
#include "engine/ui/element.h"

namespace eng {

// One finger (or the mouse standing in for one) as a control sees it. Screen pixels, y up.
struct UiPointerEvent {
  int pointerId = 0;
  Vec2 position{0, 0};
  Vec2 delta{0, 0};
  Vec2 pressPosition{0, 0};
};

// Something on an element that answers pointers: a button, a slider, the joystick. A pointer that
// lands on an element goes to the nearest control at or above it.
class UiControl {
 public:
  UiControl();
  virtual ~UiControl();
  UiControl(const UiControl&) = delete;
  UiControl& operator=(const UiControl&) = delete;

  bool interactable = true;
  // Pointers land on the control's whole rectangle even without a graphic under them.
  bool catchesPointer = false;
  // A quick tap on it reaches the world behind it too: the joystick's half of the screen, where
  // the player also taps the doors he sees there.
  bool letsTapsThrough = false;

  UiElement* element() const { return element_; }
  // Its own switch and that of every canvas group above it.
  bool isInteractable() const;
  // Tells a control apart from one that took the same address after this one was destroyed.
  uint64_t serial() const { return serial_; }
  // Whether the control with this address and serial still exists.
  static bool exists(const UiControl* control, uint64_t serial);

  // Called by the layout pass before the element's children are placed.
  virtual void refresh() {}
  // Called once a frame with the unscaled frame time, for transitions.
  virtual void update(float /*unscaledDt*/) {}
  virtual void pointerEnter() {}
  virtual void pointerExit() {}
  virtual void pointerDown(const UiPointerEvent&) {}
  virtual void drag(const UiPointerEvent&) {}
  virtual void pointerUp(const UiPointerEvent&) {}
  // A press and a release on this same control.
  virtual void click(const UiPointerEvent&) {}
  // The pointer that pressed it is gone without a release over it (the control was hidden).
  virtual void pointerCancel(const UiPointerEvent& e) { pointerUp(e); }
  virtual void select() {}
  virtual void deselect() {}

 private:
  friend class UiElement;
  UiElement* element_ = nullptr;
  uint64_t serial_;
};

}  // namespace eng
