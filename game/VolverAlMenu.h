#pragma once
#include <string>

#include "engine/core/component.h"

// The closing scene's way home: its button takes the player back to the title menu.
class VolverAlMenu : public eng::Component {
 public:
  // Tunable: the scene that holds the title menu.
  std::string escena = "Intro";

  void Volver();
};
