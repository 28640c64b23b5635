#pragma once
// Puts a scene template at every marker of a name in a level map: lamps where the map says 'L',
// a door in every doorway, an enemy at its spawn. The clones are children of this object, so
// they go with the level.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/scene_template.h"

namespace eng {

template <class R>
class RecordBuilder;

struct MarkerPlacement {
  std::string marker;       // "lamp", "door", "player_start"...
  SceneTemplate prefab;     // what stands there
  Vec3 offset{0, 0, 0};     // from the marker, turned with it (a lamp hangs at the ceiling)
  // In a scene file: {"marker": "lamp", "prefab": "CeilingLamp", "offset": [0, 3, 0]}.
  static void describe(RecordBuilder<MarkerPlacement>& r);
};

class LevelMarkers : public Component {
 public:
  std::string map;
  std::vector<MarkerPlacement> placements;

  int placedCount() const { return placed_; }

 protected:
  void onCreate() override;

 private:
  int placed_ = 0;
};

}  // namespace eng
