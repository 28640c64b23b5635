#pragma once
#include "engine/core/component.h"

// The pause menu's QUIT: the game ends as when its window is closed, settings kept.
class QuitGame : public eng::Component {
 public:
  void Quit();
};
