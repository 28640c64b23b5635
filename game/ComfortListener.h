#pragma once
#include "engine/core/component.h"

// A component that follows the comfort settings (game/PlayerOptions.h: fewer flashes, the
// spider's look, the screamers, the hand the controls are for) and is told at once when the
// player changes one, so that nothing waits for the next level.
class ComfortListener : public eng::Component {
 public:
  virtual void ComfortChanged() = 0;
};
