/*
 * Turns a named level map into collider shapes, caching both the map and the shapes made from it.
 */
#include "engine/physics/level_geometry.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/level_colliders.h"
#include "engine/scene/registry.h"

namespace eng {

std::vector<ColliderShape> LevelGeometry::shapes() const {
  // loadedName_ is set before reading, so a map that fails is logged once and not retried until
  // the name changes.
  if (!loaded_ || map != loadedName_) {
    loaded_ = true;
    loadedName_ = map;
    level_.reset();
    // No map yet builds nothing: code that adds the component names the map just after.
    if (!map.empty()) {
      LevelMapError error;
      level_ = sharedLevelMap(map, error);
      if (!level_) log::error(fmt::format("{}: {}", object().name(), error.text()));
    }
  }
  if (!level_) return {};
  // A new center only rebuilds the shapes from the map already held.
  if (shapes_.empty() || loadedCenter_ != center || shapesFor_ != level_.get()) {
    shapesFor_ = level_.get();
    loadedCenter_ = center;
    shapes_ = levelShapes(*level_, center);
  }
  return shapes_;
}

ENG_COMPONENT(LevelGeometry) {
  t.field("map", &LevelGeometry::map).check(levelMapProblem).namesContent();
  t.field<Vec3>("center", &LevelGeometry::center);
}

}  // namespace eng
