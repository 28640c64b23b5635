#pragma once
#include "game/ClockHandSensor.h"

// Where a clock hand must stop: on while the hand's tip (tagged "Manecilla_1") is inside.
// The interaction's red button reads `isActivated` of all three.
class TriggerActivator : public ClockHandSensor {
 protected:
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
};
