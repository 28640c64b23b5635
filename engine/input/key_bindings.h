#pragma once
#include <string_view>

#include "engine/input/input_event.h"

namespace eng {

// The keys a desktop player walks and acts with, which the player may change. The arrow keys
// walk as well, whatever is bound.
struct KeyBindings {
  enum Action { Forward, Back, Left, Right, Act, Count };
  Key keys[Count] = {Key::W, Key::S, Key::A, Key::D, Key::E};

  Key operator[](Action a) const { return keys[a]; }
  // Binds `key` to `action`; an action that had it already takes the action's old key, so that
  // no key does two things and no action is left without one.
  void bind(Action action, Key key);
};

// A key's name as the settings keep it and a player reads it ("W", "SPACE", "F1"); empty for
// Unknown and Count.
std::string_view keyName(Key key);
// The key of that name (case is ignored), or Unknown.
Key keyNamed(std::string_view name);

}  // namespace eng
