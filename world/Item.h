#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace eng {
struct UiSprite;
}

// What a pick-up files into the inventory: its catalogue key (equal keys stack in one slot),
// its texts and its icon.
class Item : public eng::Component {
 public:
  // Tunable.
  int ID = 0;
  std::string type;
  std::string descripcion;
  std::shared_ptr<eng::UiSprite> icon;
  // Set by the inventory when it files the item.
  bool pickedUp = false;
};
