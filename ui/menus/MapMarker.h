#pragma once
#include "engine/core/component.h"

class MapDrawing;

// The player's mark on the floor plan: every frame its object is set on the drawn sheet where
// the player stands (just above the paper), turned the way the player faces.
class MapMarker : public eng::Component {
 public:
  // Tunable.
  eng::Ref<MapDrawing> plano;
  eng::Ref<eng::SceneObject> jugador;  // the object tagged "Player" when not set
  float altura = 0.02f;                // above the paper, metres

 protected:
  void onStart() override;
  void onFrame() override;
};
