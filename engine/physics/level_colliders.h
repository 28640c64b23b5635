#pragma once
// A level map's static colliders: one box per map box and one triangle mesh for its ramps.
#include "engine/physics/level_map.h"
#include "engine/physics/physics_world.h"

namespace eng {

// `settings` gives the layer, user pointer and the pose of the map's origin; the colliders
// are always static and solid.
std::vector<ColliderId> addLevelColliders(PhysicsWorld& world, const LevelMap& map,
                                          ColliderSettings settings);

}  // namespace eng
