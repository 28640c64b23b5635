#pragma once
#include <vector>

#include "engine/core/component.h"

namespace eng {
class Button;
}

// A game controller's Y button presses the first of the listed buttons that is on screen: the
// inventory's ITEMS, and RESUME once the inventory is open. (A acts, as the act key does.) While
// the game stands still (a menu, a close-up, the game over) the pad drives the interface's focus
// instead (engine/ui/pad_focus.h); while the player walks, its stick is his.
class ControllerButtons : public eng::Component {
 public:
  // Tunable.
  std::vector<eng::Ref<eng::Button>> inventoryButtons;

 protected:
  void onFrame() override;
};
