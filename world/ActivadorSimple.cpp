/*
 * Hides its object at start, shows it on the player's first entry and, if so set, hides it again
 * from a timed routine.
 */
#include "world/ActivadorSimple.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(ActivadorSimple) {
  t.field("objetoActivable", &ActivadorSimple::objetoActivable);
  t.field("tiempoActivo", &ActivadorSimple::tiempoActivo);
  t.field("desactivarAutomaticamente", &ActivadorSimple::desactivarAutomaticamente);
  t.field("destruirTrigger", &ActivadorSimple::destruirTrigger);
  t.op("ActivarObjeto", &ActivadorSimple::ActivarObjeto);
}

void ActivadorSimple::onStart() {
  if (Collider* c = getComponent<Collider>(); c && !c->isTrigger) {
    c->isTrigger = true;
    log::info("Collider configurado como trigger");
  }
  if (objetoActivable) objetoActivable->setActive(false);
}

void ActivadorSimple::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player") || yaActivado) return;
  // Set before the object is shown and never cleared, so later entries do nothing. A direct call
  // to ActivarObjeto does not look at it and can show the object again.
  yaActivado = true;
  ActivarObjeto();
  // The hide timer belongs to this component, so it goes with the trigger: the object then
  // stays shown for good.
  if (destruirTrigger) world().destroy(object());
}

void ActivadorSimple::ActivarObjeto() {
  if (!objetoActivable) {
    log::error("No hay un objeto asignado para activar.");
    return;
  }
  // A repeated call starts the wait afresh: with 10 seconds, calls at 0 and 7 hide the object at
  // 17, not at 10.
  temporizador.stop();
  objetoActivable->setActive(true);
  if (desactivarAutomaticamente) temporizador.start(OcultarTrasTiempo(), "OcultarTrasTiempo");
  log::info("Objeto activado");
}

Routine ActivadorSimple::OcultarTrasTiempo() {
  co_await Seconds(tiempoActivo);
  // Tested again because the object may have been destroyed during the wait.
  if (!objetoActivable) co_return;
  objetoActivable->setActive(false);
  log::info("Objeto desactivado después de " + log::num(tiempoActivo) + " segundos");
}
