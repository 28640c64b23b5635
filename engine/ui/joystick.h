#pragma once
#include "engine/core/math.h"
#include "engine/ui/control.h"

namespace eng {

// An on-screen stick that appears where a finger lands inside its element (the left part of the
// screen, say) and follows that one finger until it lifts. The deflection is the finger's offset
// from where it landed over the stick's radius, at most 1 long; other fingers leave it alone.
class UiFloatingJoystick : public UiControl {
 public:
  UiFloatingJoystick() { catchesPointer = letsTapsThrough = true; }

  UiElement* background = nullptr;  // shown centred where the finger lands; a child of the element
  UiElement* handle = nullptr;      // moved within the background by the deflection
  // The radius as a fraction of half the background's width; the whole half width without one.
  float handleRange = 1;
  float deadZone = 0;  // deflections shorter than this read as none

  Vec2 direction() const { return direction_; }
  float horizontal() const { return direction_.x; }
  float vertical() const { return direction_.y; }
  bool held() const { return finger_ != kNone; }
  int finger() const { return finger_; }
  // Screen pixels of finger travel for a full deflection.
  float radiusPixels() const;
  // Lets go of the finger: no deflection, background hidden.
  void release();

  void refresh() override;
  void pointerDown(const UiPointerEvent& e) override;
  void drag(const UiPointerEvent& e) override;
  void pointerUp(const UiPointerEvent& e) override {
    if (e.pointerId == finger_) release();
  }

 protected:
  // Shows or hides the background; a scene-bound joystick switches its object instead.
  virtual void showBackground(bool shown);

 private:
  static constexpr int kNone = -1000000;
  void follow(Vec2 screenPoint);

  int finger_ = kNone;
  Vec2 center_{0, 0};
  Vec2 direction_{0, 0};
  bool started_ = false;
};

}  // namespace eng
