/*
 * Displays one filed item and spends it when used. Inventory writes the item's fields straight
 * into the slot and calls UpdateSlot to redraw it. CheckItems looks the ID up in the catalogue to
 * show the preview, the name and, for a usable kind, the button; UseItem then heals through
 * ManagerGame and lowers the count, ending in ClearSlot when the last one is spent.
 */
#include "world/Slot.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/text.h"
#include "game/AudioPlayer.h"
#include "game/ManagerGame.h"
#include "game/Noises.h"
#include "game/SoundClips.h"
#include "world/ItemCatalogue.h"

using namespace eng;

ENG_COMPONENT(Slot) {
  t.field("item", &Slot::item);
  t.field("ID", &Slot::ID);
  t.field("BaseIcon", &Slot::BaseIcon);
  t.field("icon", &Slot::icon);
  t.field("quantity", &Slot::quantity);
  t.field("textItem", &Slot::textItem);
  t.field("useButton", &Slot::useButton);
  t.field("padre3DUI", &Slot::padre3DUI);
  t.field("quantityText", &Slot::quantityText);
  t.field("catalogo", &Slot::catalogo);
  t.op("CheckItems", &Slot::CheckItems);
  t.op("UseItem", &Slot::UseItem);
}

namespace {
// Parents go in before their children, so entry 0 is the root itself; the loops that hide previews
// rely on this.
void gather(Transform& t, std::vector<Ref<SceneObject>>& out) {
  out.emplace_back(&t.object());
  for (Transform* c : t.children()) gather(*c, out);
}
// Activate3dUIItem switches off each object below the root one by one, so turning on the chosen
// parent alone would leave its parts hidden.
void showSubtree(Transform& t) {
  t.object().setActive(true);
  for (Transform* c : t.children()) showSubtree(*c);
}
}  // namespace

void Slot::onStart() {
  if (SceneObject* sfx = world().find("AudioSFX")) audioplayer = sfx->getComponent<AudioPlayer>();
  if (SceneObject* manager = world().find("Manager")) managerGame = manager->getComponent<ManagerGame>();
  if (!padre3DUI) padre3DUI = &object();
  gather(padre3DUI->transform(), UI3DObjects);
  log::info("Se encontraron " + std::to_string(UI3DObjects.size()) + " hijos en el objeto padre");
  if (!catalogo) catalogo = world().findComponent<ItemCatalogue>(true);
}

void Slot::CheckItems() {
  if (ID == 0) return;
  if (audioplayer) audioplayer->PlayAudioByIndex(sfx::SlotSelect);
  // Done before the lookup, so an item without an entry does not keep the button offered for an
  // earlier selection.
  for (SceneObject* b : world().findAllWithTag("BotonUse")) b->setActive(false);
  const ItemCatalogue::Entrada* entry = catalogo ? catalogo->find(ID) : nullptr;
  if (!entry) return;
  Activate3dUIItem(entry->preview);
  if (textItem) {
    // Hidden and shown again so that the label's own appearance plays once more.
    textItem->object().setActive(false);
    textItem->setKey(entry->nombre);
    textItem->object().setActive(true);
  }
  if (entry->usable && useButton) useButton->setActive(true);
}

void Slot::Activate3dUIItem(const std::string& childName) {
  // Starts at 1 to spare padre3DUI: with it off, no preview under it could be seen, and when unset
  // in the scene it is the slot itself.
  for (size_t i = 1; i < UI3DObjects.size(); ++i)
    if (UI3DObjects[i]) UI3DObjects[i]->setActive(false);
  for (auto& o : UI3DObjects) {
    if (!o || o->name() != childName) continue;
    showSubtree(o->transform());
    log::info("Se activó el objeto \"" + childName + "\" y todos sus hijos");
    return;
  }
  log::warning("No se encontró ningún hijo con el nombre: " + childName);
}

void Slot::UseItem() {
  const ItemCatalogue::Entrada* entry = catalogo ? catalogo->find(ID) : nullptr;
  if (!entry || !entry->usable || !managerGame) return;
  // At 100 or more the kit is refused and kept.
  if (managerGame->vida >= 100) {
    if (audioplayer) audioplayer->PlayAudioByIndex(sfx::Refused);
    return;
  }
  if (audioplayer) audioplayer->PlayAudioByIndex(sfx::Heal);
  log::info("usa botiquin");
  managerGame->Cura();
  if (SceneObject* player = world().findWithTag("Player")) makeNoise(world(), player->transform().position(), noise::kKit, "kit");
  // From 2 the count drops to 1 and the square stays filled; from 1 the square is emptied.
  if (quantity < 2) {
    ClearSlot();
  } else {
    --quantity;
    UpdateSlot();
  }
}

// Searches once and keeps the label it finds, so later calls return at once. A label set in the
// scene takes precedence.
bool Slot::findQuantityText() {
  if (!quantityText)
    for (Transform* c : transform().children())
      if (auto* label = c->object().getComponentInChildren<Text>(true)) {
        quantityText = label;
        break;
      }
  return static_cast<bool>(quantityText);
}

void Slot::UpdateSlot() {
  if (auto* image = getComponent<Image>()) image->sprite = icon;
  if (!findQuantityText()) {
    log::warning(object().name() + " no tiene un componente de texto para mostrar la cantidad");
    return;
  }
  quantityText->text = "x" + std::to_string(quantity);
  // A single item shows no number; the label appears from "x2" on.
  quantityText->object().setActive(quantity > 1);
}

void Slot::ClearSlot() {
  if (textItem) textItem->object().setActive(false);
  if (useButton) useButton->setActive(false);
  if (padre3DUI) {
    for (Transform* c : padre3DUI->transform().children()) c->object().setActive(false);
    log::info("Todos los hijos del objeto padre han sido desactivados");
  }
  // Stacked pick-ups were destroyed when they were filed, so this one object is what remains of
  // the whole stack.
  if (item) world().destroy(*item);
  item = nullptr;
  ID = 0;
  type.clear();
  descripcion.clear();
  empty = true;
  // The fields go back to what CheckItems and AddItem take for a free square, ID 0 and empty true,
  // with the base picture as icon.
  icon = BaseIcon;
  quantity = 0;
  if (auto* image = getComponent<Image>()) image->sprite = BaseIcon;
  if (findQuantityText()) quantityText->object().setActive(false);
}

// Takes down the selection's display and leaves the filed item and its count alone, so the slot
// comes back with nothing selected.
void Slot::onDisable() {
  if (textItem) textItem->object().setActive(false);
  for (size_t i = 1; i < UI3DObjects.size(); ++i)
    if (UI3DObjects[i]) UI3DObjects[i]->setActive(false);
  if (useButton) useButton->setActive(false);
}
