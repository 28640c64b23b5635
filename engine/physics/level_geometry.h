#pragma once
// The static colliders of a level map (content/maps/<map>.map), on the component's object.
// The renderer and the navigation mesh read the same map through `level()`.
#include "engine/physics/collider.h"
#include "engine/level/level_map.h"

#include <memory>
#include <string>

namespace eng {

class LevelGeometry : public Collider {
 public:
  std::string map;

  // The map as last built; null when it could not be read (the error is logged).
  const LevelMap* level() const { return level_.get(); }

 protected:
  std::vector<ColliderShape> shapes() const override;
  bool shapesOutdated() const override { return map != loadedName_ || center != loadedCenter_; }

 private:
  // Shapes are asked for whenever the map name changes; the file is read once per name.
  mutable bool loaded_ = false;
  mutable std::string loadedName_;
  mutable Vec3 loadedCenter_{0};
  mutable std::shared_ptr<const LevelMap> level_;
  mutable std::vector<ColliderShape> shapes_;
  mutable const LevelMap* shapesFor_ = nullptr;
};

}  // namespace eng
