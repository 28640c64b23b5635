#pragma once
#include "engine/core/component.h"

// Turns its object about its own vertical axis in real time: the item shown close up, or in
// the inventory's preview, turns while the game stands still.
class Turntable : public eng::Component {
 public:
  // Tunable.
  float gradosPorSegundo = 40;

 protected:
  void onFrame() override;
};
