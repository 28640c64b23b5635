/*
 * Casts a ray from the view once a frame, remembers the object it may act on, and runs that
 * object's action when the key or the hand asks for it. The action is chosen by tag first and by
 * name within it, and picking up an item sets the inventory flags that the blockers later read. A
 * close-up stops the game clock and hides the menu until its exit operation undoes both.
 * Everything aimed depends on the start having found the crosshairs and the hand image.
 */
#include "player/CrosshairWithHandIcon.h"

#include <algorithm>

#include "engine/core/texts.h"
#include "engine/anim/animation.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/advertising.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/image.h"
#include "game/AudioPlayer.h"
#include "game/ClockHandSensor.h"
#include "game/InventoryRecord.h"
#include "game/Noises.h"
#include "game/SoundClips.h"
#include "game/Usable.h"
#include "player/TouchCameraRotation.h"
#include "ui/hud/UIBarraNegraAnimacion.h"

using namespace eng;

ENG_COMPONENT(CrosshairWithHandIcon) {
  t.field("normalCrosshair", &CrosshairWithHandIcon::normalCrosshair);
  t.field("interactableCrosshair", &CrosshairWithHandIcon::interactableCrosshair);
  t.field("handIcon", &CrosshairWithHandIcon::handIcon);
  t.field("handIconImage", &CrosshairWithHandIcon::handIconImage);
  t.field("maxDistance", &CrosshairWithHandIcon::maxDistance);
  t.field("interactableTags", &CrosshairWithHandIcon::interactableTags);
  t.field("interactableLayers", &CrosshairWithHandIcon::interactableLayers).check(layers::unknownNames);
  t.field("drawRay", &CrosshairWithHandIcon::drawRay);
  t.field("rayColor", &CrosshairWithHandIcon::rayColor);
  t.field("uIBarraNegraAnimacion", &CrosshairWithHandIcon::uIBarraNegraAnimacion);
  t.field("inventory", &CrosshairWithHandIcon::inventory);
  t.field("itemsgirando", &CrosshairWithHandIcon::itemsgirando);
  t.field("menuUI", &CrosshairWithHandIcon::menuUI);
  t.field("touchtodesactivate", &CrosshairWithHandIcon::touchtodesactivate);
  t.field("botonExitItemsGirando", &CrosshairWithHandIcon::botonExitItemsGirando);
  t.field("fondoBotton", &CrosshairWithHandIcon::fondoBotton);
  t.field("botonsettings", &CrosshairWithHandIcon::botonsettings);
  t.field("escritorio", &CrosshairWithHandIcon::escritorio);
  t.field("silla", &CrosshairWithHandIcon::silla);
  t.field("manecilla1", &CrosshairWithHandIcon::manecilla1);
  t.field("manecilla2", &CrosshairWithHandIcon::manecilla2);
  t.field("manecilla3", &CrosshairWithHandIcon::manecilla3);
  t.field("camaraSillaEvento", &CrosshairWithHandIcon::camaraSillaEvento);
  t.field("LightButton", &CrosshairWithHandIcon::LightButton);
  t.field("UVbutton", &CrosshairWithHandIcon::UVbutton);
  t.field("MapButton", &CrosshairWithHandIcon::MapButton);
  t.op("Interact", &CrosshairWithHandIcon::Interact);
  t.op("Exit3Ditem", &CrosshairWithHandIcon::Exit3Ditem);
}

namespace {
using Flag = bool InventoryRecord::*;
using V = CrosshairWithHandIcon::Viewer;

// What picking up each named item does: its message, its close-up, the flag it sets. The
// button it reveals and the document count are handled by name below.
struct PickUp {
  // Compared whole and case-sensitively with the scene object's name, so renaming the object in a
  // scene breaks the match.
  const char* name;
  const char* message;  // its key in the string tables
  // A position in `itemsgirando`, given by the Viewer enum.
  int viewer;
  // Null for the items that set no flag: the kit, the documents and the two flashlights.
  Flag flag;
};
// The keys for doors share one close-up, kLlave, and differ in message and flag; the master key
// has a viewer of its own.
constexpr PickUp kPickUps[] = {
    {"Botiquin", "message.first_aid_kit", V::kBotiquin, nullptr},
    {"Documentos", "message.document", V::kDocumento, nullptr},
    {"Palanca", "message.lever", V::kPalanca, &InventoryRecord::Lever},
    {"llave_antigua", "message.master_key", V::kLlaveMaestra, &InventoryRecord::OldKey},
    {"Linterna_I", "message.flashlight", V::kLinterna, nullptr},
    {"Linterna_UV", "message.uv_flashlight", V::kLinternaUV, nullptr},
    {"llave_320", "message.key_cell_320", V::kLlave, &InventoryRecord::LLave320},
    {"llave_325", "message.key_cell_325", V::kLlave, &InventoryRecord::LLave325},
    {"llave_Reja_2", "message.key_sector_b", V::kLlave, &InventoryRecord::LLave1B},
    {"llave_Reja_1", "message.key_sector_a", V::kLlave, &InventoryRecord::LLave1A},
    {"llave_unknow", "message.key_unknown", V::kLlave, &InventoryRecord::LLaveUnknow},
    {"llave_Oficina", "message.key_office", V::kLlave, &InventoryRecord::LLaveOffice},
    {"llave_Room_1", "message.key_room_1", V::kLlave, &InventoryRecord::LLaveRoom1},
    {"llave_Room_2", "message.key_room_2", V::kLlave, &InventoryRecord::LLaveRoom2},
    {"llave_Room_2_floor", "message.key_second_floor", V::kLlave, &InventoryRecord::LLaveRoom2Floor},
    {"llave_Room_3", "message.key_room_3", V::kLlave, &InventoryRecord::LLaveRoom3},
    {"llave_Room_4", "message.key_room_4", V::kLlave, &InventoryRecord::LLaveRoom4},
};

// Which key each locked blocker asks for.
struct Blocker {
  const char* name;
  Flag key;
};
// Pairs a blocker's object name with the inventory flag that opens it. The flag must be one that
// kPickUps sets, or the blocker could not be opened through a pickup here.
constexpr Blocker kBlockers[] = {
    {"BLQ_Cel_320", &InventoryRecord::LLave320},     {"BLQ_Cel_325", &InventoryRecord::LLave325},
    {"BLQ_Cel_Unknow", &InventoryRecord::LLaveUnknow}, {"BLQ_Oficina", &InventoryRecord::LLaveOffice},
    {"BLQ_Rejilla_1", &InventoryRecord::LLave1A},    {"BLQ_Rejilla_2", &InventoryRecord::LLave1B},
    {"BLQ_Room_1", &InventoryRecord::LLaveRoom1},    {"BLQ_Room_2", &InventoryRecord::LLaveRoom2},
    {"BLQ_Room_3", &InventoryRecord::LLaveRoom3},    {"BLQ_Room_4", &InventoryRecord::LLaveRoom4},
    {"BLQ_Room_2_floor", &InventoryRecord::LLaveRoom2Floor},
};

// Scene references may be left unset, so an empty one is passed over.
void setActive(const Ref<SceneObject>& o, bool active) {
  if (o) o->setActive(active);
}
}  // namespace

// Repeats the names that Interact treats on its own beside the table: the stairs and the washroom.
// A blocker given its own branch there must be added here too.
bool CrosshairWithHandIcon::opensBlocker(std::string_view name) {
  for (const Blocker& b : kBlockers)
    if (name == b.name) return true;
  return name == "BLQEscaleras" || name == "BLQ_bano";
}

// The buttons are hidden before the references are checked. A missing crosshair or hand image
// returns early with `ready_` still false, and from then on UpdateAim does nothing.
void CrosshairWithHandIcon::onStart() {
  setActive(LightButton, false);
  setActive(UVbutton, false);
  setActive(MapButton, false);
  if (escritorio) animEscritorio = escritorio->getComponent<Animation>();
  if (silla) animSilla = silla->getComponent<Animation>();
  setActive(botonExitItemsGirando, false);
  setActive(fondoBotton, false);
  if (SceneObject* sfx = world().find("AudioSFX")) audioplayer = sfx->getComponent<AudioPlayer>();

  if (!normalCrosshair) return log::error("No se ha asignado un objeto UI para el crosshair normal.");
  if (!interactableCrosshair) return log::error("No se ha asignado un objeto UI para el crosshair de interacción.");
  if (!handIcon) return log::error("No se ha asignado una imagen para el ícono de mano.");
  if (!handIconImage) handIconImage = handIcon->getComponent<Image>();
  if (!handIconImage) return log::error("El handIcon no tiene un componente Image.");

  // Worked out once here, so changing the layer names later has no effect on the ray.
  layerMask_ = interactableLayers.empty() ? Physics::defaultRaycastLayers() : layers::mask(interactableLayers);

  normalCrosshair->setActive(true);
  interactableCrosshair->setActive(false);
  // The authored colour and alpha must be saved before showHand(false) below writes a zero alpha
  // over them.
  handColor_ = handIconImage->color;
  handAlpha_ = handColor_.a;
  showHand(false);
  ready_ = true;
}

// Hides the hand by its alpha and leaves its object active, so the activeInHierarchy test in
// UpdateAim tells whether the panel around it is open, not whether the hand is drawn. An invisible
// hand must not take taps either, hence raycastTarget follows the same value.
void CrosshairWithHandIcon::showHand(bool shown) {
  handShown_ = shown;
  Color c = handColor_;
  c.a = shown ? handAlpha_ : 0;
  handIconImage->color = c;
  handIconImage->raycastTarget = shown;
}

void CrosshairWithHandIcon::onFrame() { UpdateAim(); }

// Starts each frame from the plain crosshair and no hand, then switches over if the ray ends on a
// usable tag. Any early return after the reset therefore leaves the plain look.
void CrosshairWithHandIcon::UpdateAim() {
  if (!ready_ || !handIconImage) return;
  const Vec3 origin = transform().position();
  const Vec3 direction = glm::normalize(transform().forward());

  normalCrosshair->setActive(true);
  interactableCrosshair->setActive(false);
  showHand(false);

  const auto hit = Physics::raycast(world(), origin, direction, maxDistance, layerMask_);
  if (!hit) {
    interactuableObject = nullptr;
    return;
  }
  SceneObject& target = hit->collider->object();
  // The tag is read from the object that holds the collider, not from its parents, so a child
  // collider needs the tag itself.
  if (std::find(interactableTags.begin(), interactableTags.end(), target.tag()) == interactableTags.end()) return;
  normalCrosshair->setActive(false);
  interactableCrosshair->setActive(true);
  showHand(true);
  interactuableObject = &target;
  // Only while the hand can be seen: E under a close-up or the pause panel would reach things
  // the player is not looking at.
  // Nothing is done in a game that is held (a house ad is up), whatever key is pressed under it.
  if (world().service<Input>().actWentDown() && handIcon->activeInHierarchy() && !world().gameClockHeld()) {
    log::info("Interactuando con: " + target.name() + " (Tag: " + target.tag() + ")");
    Interact();
  }
}

void CrosshairWithHandIcon::say(std::string_view key) {
  if (uIBarraNegraAnimacion) uIBarraNegraAnimacion->MostrarBarraConMensaje(tr(key));
}

void CrosshairWithHandIcon::play(int clip) {
  if (audioplayer) audioplayer->PlayAudioByIndex(clip);
}

// Reached from the key in UpdateAim and from the scene through the "Interact" operation. The tests
// are separate ifs, not a chain: an object tagged "Item" that also has a Usable is picked up and
// then used as well.
void CrosshairWithHandIcon::Interact() {
  if (!interactuableObject) return;
  // Each test looks at the same object, which an earlier one may have marked for destruction.
  SceneObject& target = *interactuableObject;
  const std::string& name = target.name();

  if (target.compareTag("Item")) pickUp(target);

  if (target.compareTag("Mapa")) {
    play(sfx::Pickup);
    say("message.map");
    showCloseUp(V::kMapa, true);
    world().destroy(target);
    setActive(MapButton, true);
  }

  if (target.compareTag("Boton_Rojo")) {
    // A hand that is not assigned counts as not activated, so the puzzle cannot be solved without
    // all three.
    const bool solved = manecilla1 && manecilla2 && manecilla3 && manecilla1->isActivated && manecilla2->isActivated &&
                        manecilla3->isActivated;
    if (solved) {
      log::info("MecanismoActivado");
      if (animEscritorio) {
        if (animSilla) animSilla->play("Silla_Move");
        play(sfx::Mechanism);
        startRoutine(EventCamera(), "EventCamera");
      }
    } else {
      say("message.clock_hint");
      play(sfx::Refused);
    }
  }

  // Doors, and whatever else can be used, answer the hand themselves.
  if (auto* usable = target.getComponent<Usable>()) usable->Use(Reach::Hand);

  if (target.compareTag("Cerrada")) {
    play(sfx::DoorLocked);
    say("message.locked");
  }

  if (target.compareTag("DoorBlocked")) {
    const Blocker* blocker = nullptr;
    for (const Blocker& b : kBlockers)
      if (name == b.name) blocker = &b;
    if (blocker) {
      // The arrow binds tighter than the member pointer: for "BLQ_Rejilla_1" this reads the
      // inventory's LLave1A. Without an inventory the answer is false, and the door stays locked.
      TryOpenDoor(inventory && inventory.get()->*blocker->key);
    } else if (name == "BLQEscaleras") {
      if (inventory && inventory->OldKey) startRoutine(OpenEscaleras(), "OpenEscaleras");
      else say("message.mechanism");
    } else {
      log::info("Puerta bloqueada desconocida: " + name);
    }
  }

  // Told by its name alone, whatever its tag. The lever flag is read and not cleared, so the lever
  // is not used up.
  if (name == "BLQ_bano") {
    if (inventory && inventory->Lever) {
      world().destroy(target);
      play(sfx::Unlocked);
      say("message.lever_used");
    } else {
      play(sfx::DoorLocked);
      say("message.needs_lever");
    }
  }
}

// An item whose name is not in the table still reaches the inventory, sounds and makes its noise,
// but brings no message, button or close-up.
void CrosshairWithHandIcon::pickUp(SceneObject& target) {
  if (inventory) {
    // Set before ItemAdd, which takes no argument to say which item is meant.
    inventory->itemPickedUp = &target;
    inventory->ItemAdd();
  }
  play(sfx::Pickup);
  makeNoise(world(), target.transform().position(), noise::kItem, "item");
  const std::string& name = target.name();
  // For "llave_320" the loop sets LLave320, says the cell key's message, opens viewer 4 and
  // returns.
  for (const PickUp& p : kPickUps) {
    if (name != p.name) continue;
    if (inventory && p.flag) inventory.get()->*p.flag = true;
    if (inventory && p.viewer == V::kDocumento) ++inventory->Documents;
    if (p.viewer == V::kLinterna) setActive(LightButton, true);
    if (p.viewer == V::kLinternaUV) setActive(UVbutton, true);
    say(p.message);
    // The Sector A key leaves the settings button as it is.
    showCloseUp(p.viewer, name != "llave_Reja_1");
    return;
  }
}

// Opens the viewer and puts the game on hold; Exit3Ditem is the counterpart, and whatever is
// switched here must be switched back there.
void CrosshairWithHandIcon::showCloseUp(int viewer, bool hideSettings) {
  // The list is filled in the scene and may be short: the map is position 7 and needs eight
  // entries. With no such entry the game still pauses and the exit button still appears, so the
  // player can get out.
  if (viewer >= 0 && viewer < static_cast<int>(itemsgirando.size())) setActive(itemsgirando[viewer], true);
  world().time().setTimeScale(0);
  if (touchtodesactivate)
    if (auto* look = touchtodesactivate->getComponent<TouchCameraRotation>()) look->girable = false;
  setActive(menuUI, false);
  setActive(botonExitItemsGirando, true);
  if (hideSettings) setActive(botonsettings, false);
  setActive(fondoBotton, true);
  world().service<Advertising>().holdQuiet(this, true);
}

// Does not know which viewer was opened, so it closes them all. The settings button is shown in
// any case, even when the close-up had left it alone.
void CrosshairWithHandIcon::Exit3Ditem() {
  world().service<Advertising>().holdQuiet(this, false);
  for (auto& viewer : itemsgirando) setActive(viewer, false);
  world().time().setTimeScale(1);
  if (touchtodesactivate)
    if (auto* look = touchtodesactivate->getComponent<TouchCameraRotation>()) look->girable = true;
  setActive(menuUI, true);
  setActive(botonsettings, true);
  if (botonExitItemsGirando) {
    botonExitItemsGirando->setActive(false);
    setActive(fondoBotton, false);
  }
}

// The key's flag stays set after use. The blocker is removed as a whole, which is what clears the
// way.
void CrosshairWithHandIcon::TryOpenDoor(bool hasKey) {
  if (hasKey) {
    if (interactuableObject) world().destroy(*interactuableObject);
    play(sfx::Unlocked);
    say("message.key_used");
  } else {
    play(sfx::DoorLocked);
    say("message.locked");
  }
}

Routine CrosshairWithHandIcon::EventCamera() {
  // From the second press on, the player gets a message and no camera shot.
  if (eventosilla) {
    say("message.mechanism_done");
    co_return;
  }
  say("message.puzzle_solved");
  // Set before the wait, so a press during the shot already takes the short branch above.
  eventosilla = true;
  setActive(camaraSillaEvento, true);
  // The member's address serves as a holder apart from `this`, which the close-ups use, so the
  // shot and a close-up each release their own hold.
  world().service<Advertising>().holdQuiet(&camaraSillaEvento, true);
  co_await RealSeconds(1);
  world().service<Advertising>().holdQuiet(&camaraSillaEvento, false);
  setActive(camaraSillaEvento, false);
}

// The component can go while a close-up is open or the shot is waiting, before the usual release
// is reached; both holds are given back here.
void CrosshairWithHandIcon::onDestroy() {
  auto& ads = world().service<Advertising>();
  ads.holdQuiet(this, false);
  ads.holdQuiet(&camaraSillaEvento, false);
}

Routine CrosshairWithHandIcon::OpenEscaleras() {
  // Removed before the wait: the aim runs on during that second, and `interactuableObject` may
  // name something else afterwards.
  if (interactuableObject) world().destroy(*interactuableObject);
  play(sfx::Unlocked);
  co_await RealSeconds(1);
  play(sfx::Mechanism);
  say("message.hidden_path");
  if (animEscritorio) animEscritorio->play("Escritorio_Run");
}
