#include "player/RaycastPlayer.h"

#include <algorithm>

#include "engine/core/texts.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/components/camera.h"
#include "engine/scene/registry.h"
#include "engine/ui/ui_service.h"
#include "game/AudioPlayer.h"
#include "game/InventoryRecord.h"
#include "game/SoundClips.h"
#include "game/Usable.h"
#include "ui/hud/UIBarraNegraAnimacion.h"

using namespace eng;

ENG_COMPONENT(RaycastPlayer) {
  t.field("onPausedGame", &RaycastPlayer::onPausedGame);
  t.field("maxDistance", &RaycastPlayer::maxDistance);
  t.field("drawRay", &RaycastPlayer::drawRay);
  t.field("rayColor", &RaycastPlayer::rayColor);
  t.field("uIBarraNegraAnimacion", &RaycastPlayer::uIBarraNegraAnimacion);
  t.field("inventory", &RaycastPlayer::inventory);
  t.field("layerMask", &RaycastPlayer::layerNames).check(layers::unknownNames);
}

// Before the first frame: the main camera and the shared sound player.
void RaycastPlayer::onStart() {
  camera_ = Camera::main(world());
  if (!layerNames.empty()) layerMask = layers::mask(layerNames);
  if (SceneObject* sfx = world().find("AudioSFX")) audioplayer = sfx->getComponent<AudioPlayer>();
  if (!camera_) log::error("No se encontró la cámara principal. Asegúrate de tener una cámara con tag 'MainCamera'.");
}

void RaycastPlayer::ShowMessage(const char* key) {
  if (uIBarraNegraAnimacion) uIBarraNegraAnimacion->MostrarBarraConMensaje(tr(key));
}

// Every frame.
void RaycastPlayer::onFrame() {
  // Only a quick tap on the world, and not while paused. A finger that went down to walk or
  // to look is held or dragged, so it is no tap and acts on nothing.
  const Input& input = world().service<Input>();
  if (onPausedGame || !camera_) return;
  const UiService* ui = world().findService<UiService>();
  auto tap = std::find_if(input.touches().begin(), input.touches().end(),
                          [&](const Touch& t) { return input.isTap(t) && !(ui && ui->onInterface(t)); });
  if (tap == input.touches().end()) return;
  const Touch& touch = *tap;

  // A ray from the main camera through the touched point.
  const CameraRay ray = camera_->screenPointToRay(touch.position);
  const auto hit = Physics::raycast(world(), ray.origin, ray.direction, maxDistance, layerMask);

  // A miss clears the touched object.
  if (!hit) {
    touchedObject = nullptr;
    return;
  }

  // A hit: act on the object by its tag, then by its name.
  SceneObject& target = hit->collider->object();
  touchedObject = &target;
  log::info(fmt::format("Objeto tocado: {} a distancia: {}", target.name(), log::num(hit->distance)));
  if (target.compareTag("Item")) {
    if (inventory) {
      inventory->itemPickedUp = &target;
      inventory->ItemAdd();
    }
    if (audioplayer) audioplayer->PlayAudioByIndex(sfx::Pickup);
    if (target.name() == "Botiquin") ShowMessage("message.first_aid_kit");
  }
  // Doors, and whatever else the player can use, answer the tap themselves.
  if (auto* usable = target.getComponent<Usable>()) usable->Use(Reach::Tap);
  if (target.compareTag("Cerrada")) {
    if (audioplayer) audioplayer->PlayAudioByIndex(sfx::DoorLocked);
  }
  if (target.compareTag("DoorBlocked")) {
    if (audioplayer) audioplayer->PlayAudioByIndex(sfx::DoorLocked);
    ShowMessage("message.locked");
  }
  if (target.name() == "BLQ_bano") {
    if (audioplayer) audioplayer->PlayAudioByIndex(sfx::DoorLocked);
    ShowMessage("message.needs_lever.tap");
  }
}
