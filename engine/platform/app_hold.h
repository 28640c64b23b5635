#pragma once
#include "engine/input/input_event.h"

namespace eng {

// Whether the game should stand still because the player is not there: the window minimised
// or left for another, a phone's screen turned off or its app switcher opened. The window
// loop stops stepping the world and holds the sound meanwhile; the time scale is left alone.
class AppHold {
 public:
  // Reads one batch of window events; true when the held state changed with them.
  bool update(const InputEvents& events);
  bool held() const { return unfocused_ || minimised_; }

 private:
  bool unfocused_ = false;
  bool minimised_ = false;
};

}  // namespace eng
