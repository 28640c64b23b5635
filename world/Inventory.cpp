/*
 * Files picked-up items into the slot grid and runs the pause menu as a small state machine.
 * Showmenu flips inventoryEnabled and raises menuTransitioning; the animator's callbacks, hooked
 * up in onStart, lower it again, and the closing one also restarts game time through
 * ForceResumeGame. Because an open menu stops game time, the two watchdog routines wait in real
 * seconds. Pick-ups arrive through ItemAdd, which notes a document's page and then lets AddItem
 * stack the object or file it in a Slot.
 */
#include "world/Inventory.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/components/camera.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/canvas.h"
#include "game/AdsManager.h"
#include "game/AudioPlayer.h"
#include "game/SoundClips.h"
#include "player/RaycastPlayer.h"
#include "ui/menus/MenuAnimator.h"
#include "world/Documento.h"
#include "world/Item.h"
#include "world/Slot.h"

using namespace eng;

ENG_COMPONENT(Inventory) {
  t.field("inventory", &Inventory::inventory);
  t.field("slotHolder", &Inventory::slotHolder);
  t.field("menuAnimator", &Inventory::menuAnimator);
  t.field("UIPadre", &Inventory::UIPadre);
  t.field("HandUI", &Inventory::HandUI);
  t.field("camaraMap", &Inventory::camaraMap);
  t.field("firstCanvas", &Inventory::firstCanvas);
  t.field("canvasMap", &Inventory::canvasMap);
  t.field("camaraPlayer", &Inventory::camaraPlayer);
  // The record starts empty in every level; a scene may only say otherwise for testing.
  t.field("dead", &Inventory::dead);
  t.field("Documents", &Inventory::Documents);
  t.field("documentosEncontrados", &Inventory::documentosEncontrados);
  t.op("Showmenu", &Inventory::Showmenu);
  t.op("SwitchCanvas", &Inventory::SwitchCanvas);
  t.op("EmergencyResumeGame", &Inventory::EmergencyResumeGame);
}

namespace {
}

void Inventory::onStart() {
  // The first view is what the player sees when the level starts; the map view waits hidden.
  if (firstCanvas && canvasMap) {
    canvasMap->object().setActive(false);
    if (camaraMap) camaraMap->setActive(false);
    firstCanvas->object().setActive(true);
    if (camaraPlayer) camaraPlayer->setActive(true);
  } else {
    log::error("No se han asignado ambos Canvas");
  }
  if (SceneObject* sfx = world().find("AudioSFX")) audioplayer = sfx->getComponent<AudioPlayer>();
  if (SceneObject* eye = world().findWithTag("MainCamera")) raycastPlayer = eye->getComponent<RaycastPlayer>();
  if (inventory) inventory->setActive(false);

  allSlots = kSlots;
  // The vector has kSlots entries whatever the holder contains, and a missing or unusable square
  // stays null, so code that walks it has to test each entry. With 18 children, entries 18 and 19
  // are null.
  slot.assign(allSlots, {});
  const int children = slotHolder ? slotHolder->transform().childCount() : 0;
  if (children < allSlots)
    log::error(fmt::format("El inventario necesita {} casillas y {} tiene {}", allSlots,
                           slotHolder ? slotHolder->path() : std::string("(sin slotHolder)"), children));
  else if (children > allSlots)
    log::warning(fmt::format("{} tiene {} casillas; solo se usan las {} primeras", slotHolder->path(), children, allSlots));
  for (int i = 0; i < allSlots && i < children; ++i) {
    slot[i] = &slotHolder->transform().child(i)->object();
    Slot* s = slot[i]->getComponent<Slot>();
    if (!s) {
      log::error(slot[i]->path() + " no tiene un componente Slot");
      slot[i] = nullptr;
      continue;
    }
    // A square that the scene has already given an item is not marked free, so AddItem does not
    // file over it.
    if (!s->item) s->empty = true;
  }

  if (menuAnimator) {
    menuAnimator->OnAnimacionAperturaCompletada = [this] { OnMenuOpened(); };
    menuAnimator->OnAnimacionCierreCompletada = [this] { OnMenuClosed(); };
  }
  startRoutine(TimeScaleSafetyCheck(), "TimeScaleSafetyCheck");
}

// The callbacks set in onStart capture this, so they are cleared here in case the animator
// outlives the inventory and finishes an animation later.
void Inventory::onDestroy() {
  if (menuAnimator) {
    menuAnimator->OnAnimacionAperturaCompletada = nullptr;
    menuAnimator->OnAnimacionCierreCompletada = nullptr;
  }
}

// Works on the record's itemPickedUp, which has to be set before the call. The Item check comes
// first, so a document without that component is neither filed nor has its page noted.
void Inventory::ItemAdd() {
  if (!itemPickedUp) return;
  Item* item = itemPickedUp->getComponent<Item>();
  if (!item) {
    log::warning(itemPickedUp->path() + " no tiene un componente Item; no se guarda en el inventario");
    return;
  }
  // The page is the player's once read, even when the grid is too full to file the folder.
  if (auto* documento = itemPickedUp->getComponent<Documento>())
    if (std::find(documentosEncontrados.begin(), documentosEncontrados.end(), documento->pagina) ==
        documentosEncontrados.end())
      documentosEncontrados.push_back(documento->pagina);
  AddItem(*itemPickedUp, item->ID, item->type, item->descripcion, item->icon);
}

void Inventory::AddItem(SceneObject& itemObject, int itemID, const std::string& itemType, const std::string& itemDescripcion,
                        std::shared_ptr<UiSprite> itemIcon) {
  Item* item = itemObject.getComponent<Item>();
  // Stacking on a slot that already holds this kind.
  for (auto& o : slot) {
    Slot* s = o ? o->getComponent<Slot>() : nullptr;
    // The empty test matters for ID 0, the value a cleared slot carries: without it, an item with
    // that ID would be stacked onto a free square and destroyed.
    if (!s || s->empty || s->ID != itemID) continue;
    if (item) item->pickedUp = true;
    ++s->quantity;
    s->UpdateSlot();
    // A stacked pick-up survives as a number alone. The slot keeps the object that was filed
    // first, so a third equal item turns quantity 2 into 3 and its own object goes.
    world().destroy(itemObject);
    return;
  }
  // Otherwise the first empty slot; with none, the item stays where it lies.
  for (auto& o : slot) {
    Slot* s = o ? o->getComponent<Slot>() : nullptr;
    if (!s || !s->empty) continue;
    if (item) item->pickedUp = true;
    s->item = &itemObject;
    s->ID = itemID;
    s->type = itemType;
    s->descripcion = itemDescripcion;
    s->icon = std::move(itemIcon);
    s->quantity = 1;
    itemObject.transform().setParent(&o->transform(), true);
    // Filed away, it is no longer a thing in the room, even while the panel is shown.
    itemObject.setActive(false);
    s->UpdateSlot();
    s->empty = false;
    return;
  }
}

void Inventory::Showmenu() {
  const double now = world().time().realTime();
  // Real time, because game time stands still while the menu is open and a cooldown measured on it
  // would never run out. With 0.7 s, a request accepted at 10.0 blocks one at 10.5 but not one at
  // 10.8.
  if (now - lastClickTime < clickCooldown) {
    log::info("Clic demasiado rápido, ignorando");
    return;
  }
  // Stored before the transition test, so a request refused by the lock restarts the cooldown,
  // while one refused by the cooldown does not.
  lastClickTime = now;
  if (menuTransitioning) {
    log::info("Menú en transición, ignorando");
    return;
  }
  menuTransitioning = true;
  inventoryEnabled = !inventoryEnabled;
  float timeout = kCloseTimeout;
  if (!inventoryEnabled) {
    // Closing only begins here. Game time and taps come back when the animator reports the end and
    // OnMenuClosed runs.
    if (menuAnimator) menuAnimator->PrepararDesactivacion();
  } else {
    if (audioplayer) audioplayer->PlayAudioByIndex(sfx::MenuOpen);
    if (inventory) inventory->setActive(true);
    setTapsPaused(true);
    world().time().setTimeScale(0);
    if (HandUI) HandUI->setActive(false);
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAnyAvailableAd();
    timeout = kOpenTimeout;
  }
  // Covers an end-of-animation callback that does not come. With no menuAnimator set, for
  // instance, a close is finished by this routine after kCloseTimeout, 2 real seconds.
  safetyRoutine.start(EmergencyTimeout(timeout), "EmergencyTimeout");
}

void Inventory::setTapsPaused(bool paused) {
  if (raycastPlayer) raycastPlayer->onPausedGame = paused;
}

void Inventory::OnMenuOpened() { menuTransitioning = false; }

void Inventory::OnMenuClosed() { ForceResumeGame(); }

// The common way back to play for the normal close, the timeout, the periodic check and the scene
// operation. It can be repeated without harm, and it sets the time scale to 1 rather than to the
// value it had before the menu.
void Inventory::ForceResumeGame() {
  setTapsPaused(false);
  world().time().setTimeScale(1);
  menuTransitioning = false;
  log::info("Menú cerrado. TimeScale: " + log::num(world().time().timeScale()));
}

Routine Inventory::EmergencyTimeout(float timeout) {
  // Time away in the background is credited to the real clock in one go on return, and was no
  // time the menu's animation could run in: it is waited out again, so coming back never finds
  // the animation "stuck" and cuts it short.
  double away = world().time().realTimeAway();
  co_await RealSeconds(timeout);
  // With a 2 s timeout and 30 s spent away, the first wait is over on return, more is 30 and
  // another 30 real seconds are waited. The loop asks again afterwards, since the player may have
  // left once more in the meantime.
  while (world().time().realTimeAway() > away) {
    const double more = world().time().realTimeAway() - away;
    away += more;
    co_await RealSeconds(more);
  }
  if (!menuTransitioning) co_return;
  log::warning("¡Tiempo de espera agotado! Forzando restablecimiento");
  ForceResumeGame();
  // ForceResumeGame does not touch the panel, so a close that timed out has to hide it here.
  if (!inventoryEnabled && inventory && inventory->activeInHierarchy()) inventory->setActive(false);
}

Routine Inventory::TimeScaleSafetyCheck() {
  for (;;) {
    co_await RealSeconds(1);
    const bool panelShown = inventory && inventory->activeInHierarchy();
    const bool interfaceShown = UIPadre && UIPadre->activeInHierarchy();
    // Stopped time with no panel on screen would leave the player with nothing to close. A stop
    // made while the interface is hidden is left alone.
    if (!panelShown && world().time().timeScale() == 0 && interfaceShown) {
      log::warning("¡Sistema de seguridad activado! Corrigiendo timeScale");
      ForceResumeGame();
    } else if (!interfaceShown && !dead) {
      log::warning("¡tiempo escala es =" + log::num(world().time().timeScale()));
    }
  }
}

bool Inventory::mapShown() const { return canvasMap && canvasMap->object().activeSelf(); }

bool Inventory::menuCanShow() const {
  if (!inventory) return false;
  // The panel itself is inactive while the menu is closed, so its parent is asked instead. A panel
  // without a parent has nothing above that could hide it.
  const Transform* above = inventory->transform().parent();
  return !above || above->object().activeInHierarchy();
}

void Inventory::SwitchCanvas() {
  if (!firstCanvas || !canvasMap || !camaraPlayer || !camaraMap) {
    log::error("No se han asignado todos los componentes necesarios (Canvas o Cámaras)");
    return;
  }
  // The first canvas's own flag decides all four switches, so each canvas stays in step with its
  // camera: when it is active, a is true, the first pair goes off and the map pair comes on.
  const bool a = firstCanvas->object().activeSelf();
  firstCanvas->object().setActive(!a);
  camaraPlayer->setActive(!a);
  canvasMap->object().setActive(a);
  camaraMap->setActive(a);
}
