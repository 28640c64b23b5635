/*
 * Has the world destroy the owning object, whichever collider enters its trigger.
 */
#include "world/DestruirConTrigger.h"

#include "engine/core/world.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(DestruirConTrigger) {}

void DestruirConTrigger::onTriggerEnter(Collider&) { world().destroy(object()); }
