#pragma once
#include "engine/core/component.h"

// Removes its own object as soon as anything enters its trigger.
class DestruirConTrigger : public eng::Component {
 protected:
  void onTriggerEnter(eng::Collider& other) override;
};
