/*
 * Plays a one-time scripted moment when an object tagged Player enters the trigger. The door, the
 * lamp and the sound are handled within that call, while the rolling goes on over game time in
 * Rodar.
 */
#include "world/MomentoUnaVez.h"

#include "engine/audio/audio_service.h"
#include "engine/core/over.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/registry.h"
#include "world/DoorController.h"

using namespace eng;

ENG_COMPONENT(MomentoUnaVez) {
  t.field("mover", &MomentoUnaVez::mover);
  t.field("desplazamiento", &MomentoUnaVez::desplazamiento);
  t.field("duracion", &MomentoUnaVez::duracion).above(0);
  t.field("puertaQueSeCierra", &MomentoUnaVez::puertaQueSeCierra);
  t.field("luzQueMuere", &MomentoUnaVez::luzQueMuere);
  t.field("sonido", &MomentoUnaVez::sonido);
}

void MomentoUnaVez::onStart() {
  if (Collider* c = getComponent<Collider>()) c->isTrigger = true;
}

void MomentoUnaVez::onTriggerEnter(Collider& other) {
  if (hecho || !other.object().compareTag("Player")) return;
  // Set before the effects, so entering again, or a saved state with hecho true, starts nothing.
  hecho = true;
  // The sound's place is the last one that applies: the trigger, then the mover, then the door.
  Vec3 where = transform().position();
  if (mover) where = mover->transform().position();
  if (puertaQueSeCierra) {
    // ToggleDoor is kept from a door that is already shut.
    if (auto* door = puertaQueSeCierra->getComponent<DoorController>(); door && door->isOpen) door->ToggleDoor(2);
    where = puertaQueSeCierra->transform().position();
  }
  if (luzQueMuere) luzQueMuere->setActive(false);
  if (sonido) world().service<AudioService>().playClipAtPoint(sonido, where);
  if (mover) startRoutine(Rodar(), "Rodar");
}

Routine MomentoUnaVez::Rodar() {
  const Vec3 from = mover->transform().position();
  co_await Over(duracion, Clock::Game, [&](float t) {
    // Pushed, then slowing as it runs out.
    const float eased = 1 - (1 - t) * (1 - t);
    // Each position is worked out from the start, so no error builds up. At t = 0.5 eased is 0.75,
    // and a 4 m move has covered 3 m. The mover is tested again because it may go away during the
    // roll.
    if (mover) mover->transform().setPosition(from + desplazamiento * eased);
  });
}
