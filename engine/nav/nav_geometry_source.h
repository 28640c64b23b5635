#pragma once
// Where a navigation mesh's geometry comes from: a level map, or the solid colliders of a
// running scene. Gathering is quick and happens on the main thread; the slow build that
// follows (NavMesh::build) may then run anywhere.
#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/level_map.h"
#include "engine/physics/physics_types.h"

namespace eng {

class World;

// The map's walls, floors, door frames, steps and ramps placed by `pose`. Ceiling slabs are
// left out: nobody walks on the roof, and a slab a wall's height up never blocks an agent.
// Each doorway becomes a gate (see NavMeshObstacle).
void addLevelMap(NavGeometry& geometry, const LevelMap& map, const Mat4& pose = Mat4(1));

// Every enabled, solid collider on `layers` of the active objects, with the shapes physics
// holds for it: boxes as they are, meshes by their triangles, spheres and capsules by the box
// around them. Level maps come as their map (roofs left out). Character controllers walk; they
// are never part of the ground.
NavGeometry collectNavGeometry(const World& world, LayerMask layers);

}  // namespace eng
