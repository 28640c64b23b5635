/*
 * Holds the scene's mesh inside agents_, answers point and path queries from it, and moves the
 * agents once per animate call. Both queries check for a mesh first, so callers may ask before one
 * is set or after it was dropped.
 */
#include "engine/nav/navigation.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"

namespace eng {

Navigation::Navigation(World& world) : Service(world) {}

Navigation::~Navigation() {
  // Agents outliving their service (a world torn down oddly) must not reach back into it.
  for (NavMeshAgent* c : components_) c->agent_ = nullptr;
}

void Navigation::setMesh(std::shared_ptr<const NavMesh> mesh) { agents_.setMesh(std::move(mesh)); }

bool Navigation::buildMesh(const NavGeometry& geometry, const NavMeshSettings& settings) {
  std::string error;
  auto mesh = NavMesh::build(geometry, settings, error);
  if (!mesh) log::error(error);
  // A null result is set as well, so a failed build also drops the mesh that was there before.
  setMesh(std::move(mesh));
  return agents_.mesh() != nullptr;
}

std::optional<Vec3> Navigation::samplePosition(const Vec3& point, float maxDistance) const {
  if (!mesh()) return std::nullopt;
  return mesh()->samplePosition(point, maxDistance);
}

NavPathStatus Navigation::calculatePath(const Vec3& from, const Vec3& to, NavPath& path) const {
  if (!mesh()) {
    path.clear();
    return path.status;
  }
  return mesh()->findPath(from, to, path);
}

void Navigation::animate() {
  const float dt = world().time().delta();
  if (!(dt > 0)) return;
  // Two separate loops: every agent has had beforeStep when the shared update runs, and afterStep
  // waits until it is done.
  for (NavMeshAgent* c : components_) c->beforeStep();
  agents_.update(dt);
  for (NavMeshAgent* c : components_) c->afterStep();
}

}  // namespace eng
