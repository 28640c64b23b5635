#pragma once
#include "engine/core/component.h"

// How the player reached for a thing: a tap straight on it, or the crosshair's hand icon. A door
// swings either way; an item or a locked door may answer the two differently (only the hand
// checks keys and shows a close-up).
enum class Reach { Tap, Hand };

// Something the player can tap or use: a door, an item, a switch, a blocker, a lever. The
// player's code finds it on the object it touched and hands it the use; what happens is the
// thing's own business, so the player never includes the thing's header.
class Usable : public eng::Component {
 public:
  virtual void Use(Reach reach) = 0;
};
