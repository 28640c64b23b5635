#pragma once
#include "engine/core/component.h"

// What the player holds: a flag per key or tool, the count of Dr. Morvane's documents found,
// and whether the player is dead. The flags only ever go from false to true. The inventory's
// slots and its pause menu join this record when they are built.
class Inventory : public eng::Component {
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
};
