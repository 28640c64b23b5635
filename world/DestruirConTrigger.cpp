/*
 * Destroys the object carrying this component on a trigger entry, after an optional test of the
 * entering object's tag.
 */
#include "world/DestruirConTrigger.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(DestruirConTrigger) { t.field("soloJugador", &DestruirConTrigger::soloJugador); }

void DestruirConTrigger::onTriggerEnter(Collider& other) {
  if (soloJugador && !other.object().compareTag("Player")) return;
  world().destroy(object());
}
