/*
 * Registers the fields a scene can set on an item; pickedUp is left out as run-time state.
 */
#include "world/Item.h"

#include "engine/scene/registry.h"
#include "engine/ui/image.h"

ENG_COMPONENT(Item) {
  t.field("ID", &Item::ID);
  t.field("itemType", &Item::type);  // "type" names the component
  t.field("descripcion", &Item::descripcion);
  t.field("icon", &Item::icon);
}
