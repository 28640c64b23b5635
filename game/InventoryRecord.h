#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

// What the player holds, read and set from every folder: a flag per key or tool (they only ever
// go from false to true), the count of Dr. Morvane's documents found and the pages they hold, in
// the order found, whether the player is dead, and the item just picked up, which `ItemAdd`
// files away. The level's `Inventory`
// (world/) is this record with its slots and its pause menu.
class InventoryRecord : public eng::Component {
 public:
  bool dead = false;
  bool LLave320 = false;
  bool LLave325 = false;
  bool LLaveUnknow = false;
  bool LLaveOffice = false;
  bool LLave1A = false;
  bool LLave1B = false;
  bool LLaveRoom1 = false;
  bool LLaveRoom2 = false;
  bool LLaveRoom3 = false;
  bool LLaveRoom4 = false;
  bool LLaveRoom2Floor = false;
  bool Lever = false;
  bool OldKey = false;
  int Documents = 0;
  std::vector<std::string> documentosEncontrados;  // the found documents' pages, first found first

  eng::Ref<eng::SceneObject> itemPickedUp;  // set by the caller just before ItemAdd
  virtual void ItemAdd() = 0;
};
