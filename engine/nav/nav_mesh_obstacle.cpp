/*
 * Shuts the navigation gates that an enabled obstacle's box reaches, and opens them again when it
 * is disabled.
 */
#include "engine/nav/nav_mesh_obstacle.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/scene/registry.h"

namespace eng {

ENG_COMPONENT(NavMeshObstacle) {
  t.field("center", &NavMeshObstacle::center);
  t.field("size", &NavMeshObstacle::size);
}

void NavMeshObstacle::onEnable() {
  // The world box around the turned box.
  const Mat4& m = transform().localToWorld();
  worldCenter_ = Vec3(m * Vec4(center, 1));
  const Vec3 half = size * 0.5f;
  worldHalf_ = Vec3(0);
  // Adding absolute axis parts bounds any rotation: half extents 0.5 and 0.1 turned 45 degrees
  // give 0.42.
  for (int axis = 0; axis < 3; ++axis) worldHalf_ += glm::abs(Vec3(m[axis])) * half[axis];
  Navigation& nav = world().service<Navigation>();
  const int polygons = nav.shutGate(worldCenter_, worldHalf_);
  shut_ = true;
  if (polygons == 0 && nav.mesh() && !warned_) {
    warned_ = true;
    log::warning(fmt::format("NavMeshObstacle on {}: no doorway of the navigation mesh under it; it shuts nothing",
                             object().path()));
  }
}

void NavMeshObstacle::onDisable() {
  if (!shut_) return;
  shut_ = false;
  // Uses the box stored by onEnable, so an object moved since then still opens the gate it shut.
  if (auto* nav = world().findService<Navigation>()) nav->openGate(worldCenter_, worldHalf_);
}

}  // namespace eng
