/*
 * Folds window events into two independent flags; the game is held while either is set.
 */
#include "engine/platform/app_hold.h"

namespace eng {

bool AppHold::update(const InputEvents& events) {
  const bool before = held();
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::FocusLost: unfocused_ = true; break;
      case InputEvent::Kind::FocusGained: unfocused_ = false; break;
      case InputEvent::Kind::Minimised: minimised_ = true; break;
      case InputEvent::Kind::Restored: minimised_ = false; break;
      default: break;
    }
  }
  // Compares only the ends: focus lost and regained within one batch returns false.
  return held() != before;
}

}  // namespace eng
