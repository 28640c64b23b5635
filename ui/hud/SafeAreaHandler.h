#pragma once
#include "engine/core/component.h"

// Fits its own interface element into the part of the screen no notch, rounded corner or system
// bar covers, once, when it is made.
class SafeAreaHandler : public eng::Component {
 protected:
  void onCreate() override;
};
