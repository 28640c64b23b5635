#pragma once
#include "engine/core/component.h"

// Whether a clock hand stops where the puzzle wants it; the crosshair's red button reads three
// of them. `TriggerActivator` (world/) is the sensor itself.
class ClockHandSensor : public eng::Component {
 public:
  bool isActivated = false;
};
