#pragma once
#include "engine/core/component.h"

// Initialises the ad service on its own and says so: a check that the service answers.
class AdTest : public eng::Component {
 protected:
  void onStart() override;
};
