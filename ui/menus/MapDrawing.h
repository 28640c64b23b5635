#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
template <class R>
class RecordBuilder;
}

// The floor plan the map view looks down on: the level map's rooms, walls and doorways of one
// storey, drawn into the texture of this object's renderer, ink on old paper, with the rooms'
// names typed where they stand. The plan covers the renderer's plane edge to edge.
class MapDrawing : public eng::Component {
 public:
  // A room's name on the plan (the key of its text), centred on a point of the level (metres, x
  // and z), shrunk to fit `ancho` metres when it is given.
  struct Sala {
    std::string nombre;
    eng::Vec2 posicion{0, 0};
    float ancho = 0;
    static void describe(eng::RecordBuilder<Sala>& r);
  };

  // Tunable.
  std::string map;
  int storey = 0;
  int pixelsPerCell = 8;
  std::vector<Sala> salas;

  // Where a point of the level (x, z) lies on the drawn sheet, in the world; false before the
  // plan is drawn.
  bool onSheet(eng::Vec2 levelPoint, eng::Vec3& world) const;

 protected:
  void onStart() override;

 private:
  eng::Vec2 levelSize_{0, 0};  // metres the sheet covers, x and z
};
