#pragma once
#include <SDL2/SDL.h>

#include <vector>

namespace eng {

// The game controllers plugged in: SDL reports a pad's buttons and sticks only once it is opened,
// so each one is opened as it is announced (those already plugged in are announced at the start)
// and closed when it is pulled out.
class GameControllers {
 public:
  GameControllers();
  ~GameControllers();
  GameControllers(const GameControllers&) = delete;
  GameControllers& operator=(const GameControllers&) = delete;

  // Takes the events that add and remove pads; the others are left alone.
  void handle(const SDL_Event& e);
  int count() const { return static_cast<int>(open_.size()); }

 private:
  bool ready_ = false;
  std::vector<SDL_GameController*> open_;
};

}  // namespace eng
