#pragma once
#include "engine/core/component.h"
#include "engine/ui/joystick.h"

namespace eng {

class RectTransform;

// The movement stick: its object's rectangle is the part of the screen where a finger may put
// it down; the background object is shown while a finger holds it.
class FloatingJoystick : public Component, public UiFloatingJoystick {
 public:
  Ref<RectTransform> backgroundRect, handleRect;

  void refresh() override;

 protected:
  void showBackground(bool shown) override;
  void onDisable() override { release(); }
};

}  // namespace eng
