#pragma once
#include <functional>
#include <vector>

#include "engine/ui/selectable.h"

namespace eng {

// A control that runs its listeners when it is pressed and released without the pointer leaving
// it.
class UiButton : public UiSelectable {
 public:
  std::vector<std::function<void()>> onClick;
  // The way back from its panel (BACK, CLOSE, RESUME): what a game controller's B presses.
  bool back = false;

  // Runs the listeners as a click would, if the button is interactable.
  void press();
  void click(const UiPointerEvent&) override { press(); }
};

}  // namespace eng
