#pragma once
// A level map's static colliders: one box per map box and one triangle mesh for its ramps.
#include "engine/level/level_map.h"
#include "engine/physics/physics_world.h"

namespace eng {

// The map's shapes in its own space, moved by `offset`.
std::vector<ColliderShape> levelShapes(const LevelMap& map, const Vec3& offset = Vec3(0));

// `settings` gives the layer, user pointer and the pose of the map's origin; the colliders
// are always static and solid.
std::vector<ColliderId> addLevelColliders(PhysicsWorld& world, const LevelMap& map,
                                          ColliderSettings settings);

}  // namespace eng
