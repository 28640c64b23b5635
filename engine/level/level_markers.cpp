/*
 * Places prefabs at a level map's named markers when the component is created. The shared map is
 * looked up first, then each placement is matched against the markers bearing its name, and one
 * prefab is instantiated per match, parented to this object. If the map can't be had, the error is
 * logged and nothing is placed.
 */
#include "engine/level/level_markers.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/level/level_map.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"

namespace eng {

void MarkerPlacement::describe(RecordBuilder<MarkerPlacement>& r) {
  r.field("marker", &MarkerPlacement::marker).required().notEmpty();
  r.field("prefab", &MarkerPlacement::prefab).required().notEmpty();
  r.field("offset", &MarkerPlacement::offset);
}

ENG_COMPONENT(LevelMarkers) {
  t.field("map", &LevelMarkers::map).check(levelMapProblem).namesContent();
  t.field("placements", &LevelMarkers::placements);
}

void LevelMarkers::onCreate() {
  LevelMapError error;
  const auto level = sharedLevelMap(map, error);
  if (!level) {
    log::error(fmt::format("{}: {}", object().name(), error.text()));
    return;
  }
  const Transform& frame = transform();
  for (const MarkerPlacement& p : placements) {
    const auto markers = level->markersNamed(p.marker);
    if (markers.empty()) log::warning(fmt::format("{}: the map \"{}\" has no marker \"{}\"", object().name(), map, p.marker));
    for (const LevelMarker* m : markers) {
      // The offset is in the marker's axes: the yaw turns it first, then this object's transform
      // carries the sum into the world.
      const Quat turn = eulerToQuat({0, m->yaw, 0});
      const Vec3 at = frame.transformPoint(m->position + turn * p.offset);
      if (instantiate(world(), p.prefab, &object().transform(), at, frame.rotation() * turn)) ++placed_;
    }
  }
}

}  // namespace eng
