#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/assets/material.h"

namespace eng {

// Dresses a level map's geometry: per square lighting cell of the floor plan, one mesh per kind
// of surface (floors, walls, ceilings, door frames, steps and ramps), each drawn with its
// material. A draw takes the lamps nearest to it, so a cell's walls are lit by the lamps of
// that cell and its neighbours, not by whichever of the level's lamps come first; cells out of
// view are skipped. The meshes hang on child objects that belong to this component.
class LevelMesh : public Component {
 public:
  std::string map;
  std::shared_ptr<Material> floorMaterial;
  std::shared_ptr<Material> wallMaterial;
  std::shared_ptr<Material> ceilingMaterial;
  std::shared_ptr<Material> doorFrameMaterial;
  std::shared_ptr<Material> stepMaterial;
  float texelsPerUnit = 0.5f;  // texture repeats per metre

 protected:
  void onCreate() override;
};

}  // namespace eng
