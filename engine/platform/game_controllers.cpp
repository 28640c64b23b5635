/*
 * Keeps the open handles of the plugged-in pads. The constructor starts SDL's controller
 * subsystem, handle opens and closes pads as events arrive, and the destructor closes the rest.
 * When the subsystem did not start, handle ignores what it is given.
 */
#include "engine/platform/game_controllers.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace eng {

GameControllers::GameControllers() {
  ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!ready_) log::warning(std::string("Game controllers are not available: ") + SDL_GetError());
}

GameControllers::~GameControllers() {
  // Handles are closed before the subsystem they belong to shuts down.
  for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GameControllers::handle(const SDL_Event& e) {
  if (!ready_) return;
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // The same pad can be announced twice (at the start and by the first poll).
    if (SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(e.cdevice.which))) return;
    SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
    if (!c) {
      log::warning(std::string("A game controller could not be opened: ") + SDL_GetError());
      return;
    }
    open_.push_back(c);
    log::info(std::string("Game controller: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed"));
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    // Here which is an instance id; in the added event it is a device index, hence the conversion
    // there.
    SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which);
    const auto it = std::find(open_.begin(), open_.end(), c);
    if (!c || it == open_.end()) return;
    SDL_GameControllerClose(c);
    open_.erase(it);
  }
}

}  // namespace eng
