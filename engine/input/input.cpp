/*
 * Turns the queued platform events and the script's events into this frame's input state, then
 * passes focus and minimise changes on to the world.
 */
#include "engine/input/input.h"

#include "engine/core/world.h"

namespace eng {

void Input::beginFrame() {
  InputEvents events;
  // The swap empties the queue, so anything queued during the notifications below waits for the
  // next frame.
  events.swap(queued_);
  script_.emit(static_cast<int>(world().frame()), world().time().realTime(), screenSize().y, events);
  InputState::beginFrame(events, world().time().realTime());
  for (InputEvent::Kind k : appEvents()) {
    switch (k) {
      case InputEvent::Kind::FocusGained: world().notifyAppFocus(true); break;
      case InputEvent::Kind::FocusLost: world().notifyAppFocus(false); break;
      case InputEvent::Kind::Minimised: world().notifyAppPause(true); break;
      case InputEvent::Kind::Restored: world().notifyAppPause(false); break;
      default: break;
    }
  }
}

}  // namespace eng
