#pragma once
// Spelled with its folder so that tests, which do not link SDL themselves, find it too.
#include <SDL2/SDL.h>

#include <optional>

#include "engine/input/input_event.h"

namespace eng {

Key keyFromScancode(SDL_Scancode code);

// One window-system event as an input event, or nothing for events the game does not use.
// `scale` turns window coordinates into drawable pixels; `drawable` is the drawable size.
std::optional<InputEvent> translateEvent(const SDL_Event& e, Vec2 scale, Vec2 drawable);

}  // namespace eng
