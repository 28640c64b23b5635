/*
 * Reads itemPickedUp at the moment the object is enabled, so the pick-up must be recorded before
 * this model is shown; a later change appears at the next enable.
 */
#include "world/FoundItemLook.h"

#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/registry.h"
#include "game/InventoryRecord.h"

using namespace eng;

ENG_COMPONENT(FoundItemLook) { t.field("inventory", &FoundItemLook::inventory).required(); }

void FoundItemLook::onEnable() {
  auto* own = getComponent<MeshRenderer>();
  SceneObject* found = inventory ? inventory->itemPickedUp.get() : nullptr;
  auto* theirs = found ? found->getComponent<MeshRenderer>() : nullptr;
  if (!own || !theirs || !theirs->mesh) return;
  own->mesh = theirs->mesh;
  own->materials = theirs->materials;
}
