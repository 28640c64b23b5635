#include "world/DoorController.h"

#include <fmt/format.h>

#include "engine/anim/animation.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/scene/registry.h"
#include "game/AudioPlayer.h"
#include "game/Noises.h"
#include "game/SoundClips.h"

using namespace eng;

ENG_COMPONENT(DoorController) {
  t.field("doorAnimation", &DoorController::doorAnimation);
  t.field("openAnimationIndex", &DoorController::openAnimationIndex);
  t.field("closeAnimationIndex", &DoorController::closeAnimationIndex);
  t.field("isOpen", &DoorController::isOpen);
  t.field("audioplayer", &DoorController::audioplayer);
  t.op("ToggleDoor", &DoorController::ToggleDoor);
  t.op("OnAnimationEnd", &DoorController::OnAnimationEnd);
  t.rule([](const DoorController& d) -> std::string {
    const Animation* swing = d.doorAnimation ? d.doorAnimation.get() : d.object().getComponent<Animation>();
    if (!swing) return "the door has no animation to swing with: it can never open";
    const int clips = swing->clipsGiven();
    auto valid = [&](int i) { return i >= 0 && i < clips; };
    if (valid(d.openAnimationIndex) && valid(d.closeAnimationIndex)) return {};
    return fmt::format("clip indices {} (open) and {} (close), but its animation has {} clip{}: the door cannot swing",
                       d.openAnimationIndex, d.closeAnimationIndex, clips, clips == 1 ? "" : "s");
  });
  t.warning([](const DoorController& d) -> std::string {
    return d.object().getComponent<Collider>() ? "" : "the door has no collider: it swings, but through the player";
  });
}

namespace {
struct DoorSounds {
  int open, close;
};
// Sound set 1 for the player's doors, 2 for bathroom doors and the ones the enemy opens.
bool doorSounds(int valor, DoorSounds& out) {
  if (valor == 1) out = {sfx::Door1Open, sfx::Door1Close};
  else if (valor == 2) out = {sfx::Door2Open, sfx::Door2Close};
  else return false;
  return true;
}
}  // namespace

void DoorController::onStart() {
  if (!audioplayer)
    if (SceneObject* sfx = world().find("AudioSFX")) audioplayer = sfx->getComponent<AudioPlayer>();
  if (!doorAnimation) doorAnimation = getComponent<Animation>();
  doorCollider = getComponent<Collider>();
  if (!doorCollider) log::warning("No se encontró un collider en la puerta.");
  // The swing ends at 99 % of its clip, a little before the clip's own end.
  if (doorAnimation)
    for (const auto& state : doorAnimation->states()) {
      animationNames.push_back(state->name());
      state->clip().addEvent({state->length() * 0.99f, "OnAnimationEnd", {}});
    }
  // Negative positions are as wrong as ones past the end, so both are reported.
  if (!validClipPosition(openAnimationIndex) || !validClipPosition(closeAnimationIndex)) {
    log::error("Índices de animación inválidos. La puerta tiene " + std::to_string(animationNames.size()) +
               " animaciones.");
    // Which door, for whoever reads the log: a level has a dozen.
    log::error(fmt::format("(the door \"{}\" in {})", log::printable(object().name()), world().sceneName()));
  }
  BlockWayWhileShut();
}

// Walkers find their way through the doorway only while the door is open: the doorway's
// navigation obstacle (on the door or its frame) follows the door.
void DoorController::BlockWayWhileShut() {
  if (auto* gate = object().getComponentInParent<NavMeshObstacle>()) gate->setEnabled(!isOpen);
}

bool DoorController::validClipPosition(int position) const {
  return position >= 0 && position < static_cast<int>(animationNames.size());
}

void DoorController::ToggleDoor(int valor) {
  if (isAnimating) return;
  CheckAndFixLayer();
  // Before anything moves: a door without the clip it needs stays as it is and free for
  // later toggles, rather than stuck half-way with no end event to come.
  const int position = !isOpen ? openAnimationIndex : closeAnimationIndex;
  if (!validClipPosition(position) || !doorAnimation || !doorAnimation->has(animationNames[position])) return;
  isOpen = !isOpen;
  isAnimating = true;
  BlockWayWhileShut();
  if (doorCollider) doorCollider->isTrigger = true;
  doorAnimation->play(animationNames[position]);
  DoorSounds sounds;
  if (audioplayer && doorSounds(valor, sounds)) audioplayer->PlayAudioByIndex(isOpen ? sounds.open : sounds.close);
}

void DoorController::Use(Reach) {
  const bool wasOpen = isOpen;
  if (object().compareTag("Door")) ToggleDoor(1);
  else if (object().compareTag("Doorbaths")) ToggleDoor(2);
  if (isOpen != wasOpen)
    makeNoise(world(), transform().position(), isOpen ? noise::kDoorOpened : noise::kDoorShut, "door");
}

void DoorController::OnAnimationEnd() {
  isAnimating = false;
  if (doorCollider) doorCollider->isTrigger = false;
}

void DoorController::CheckAndFixLayer() {
  // The hammer enemy looks for doors on "Doors".
  if (layers::name(object().layer()) != "Default") return;
  object().setLayer(layers::index("Doors"));
  log::info("Cambiando layer de " + object().name() + " de Default a Doors");
}
