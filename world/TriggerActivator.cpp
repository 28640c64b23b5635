/*
 * Keeps one flag, set by a tagged entry and cleared by an exit, with no count of the colliders
 * inside.
 */
#include "world/TriggerActivator.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(TriggerActivator) {}

void TriggerActivator::onTriggerEnter(Collider& other) {
  // Other colliders cannot turn the flag on, so after a clear it takes a new entry by the tagged
  // one.
  if (!other.object().compareTag("Manecilla_1")) return;
  isActivated = true;
  log::info("Trigger activated by: " + other.object().name());
}

// Any collider leaving turns it off, the hand or not.
void TriggerActivator::onTriggerExit(Collider& other) {
  isActivated = false;
  log::info("Trigger deactivated by: " + other.object().name());
}
