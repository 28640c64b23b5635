#pragma once
#include "engine/core/component.h"

// Keys that only a developer build has, to see what is otherwise hard to reach: K deals a blow
// of 30 to the player, so that the heart monitor, the red overlay and the game over show.
class DeveloperKeys : public eng::Component {
 protected:
  void onFrame() override;
};
