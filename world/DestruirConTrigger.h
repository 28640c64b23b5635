#pragma once
#include "engine/core/component.h"

// Removes its own object as soon as anything enters its trigger.
class DestruirConTrigger : public eng::Component {
 public:
  // Tunable, beyond its own way: only the player's body sets it off (a hunter walking
  // through would otherwise spend a scare meant for the player).
  bool soloJugador = false;

 protected:
  void onTriggerEnter(eng::Collider& other) override;
};
