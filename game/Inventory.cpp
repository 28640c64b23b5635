#include "game/Inventory.h"

#include "engine/scene/registry.h"

ENG_COMPONENT(Inventory) {
  // The record starts empty in every level; a scene may only say otherwise for testing.
  t.field("dead", &Inventory::dead);
  t.field("Documents", &Inventory::Documents);
}
