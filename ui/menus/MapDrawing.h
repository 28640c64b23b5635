#pragma once
#include <string>

#include "engine/core/component.h"

// The floor plan the map view looks down on: the level map's rooms, walls and doorways of one
// storey, drawn into the texture of this object's renderer, ink on old paper.
class MapDrawing : public eng::Component {
 public:
  // Tunable.
  std::string map;
  int storey = 0;
  int pixelsPerCell = 8;

 protected:
  void onStart() override;
};
