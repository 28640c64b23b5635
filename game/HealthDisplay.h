#pragma once
#include "engine/core/component.h"

// Where the game manager shows each change of health; `SimpleECG` (ui/hud/), the heart monitor,
// is the display itself.
class HealthDisplay : public eng::Component {
 public:
  virtual void RestarVida(int cantidad) = 0;
  virtual void SumarVida(int cantidad) = 0;
};
