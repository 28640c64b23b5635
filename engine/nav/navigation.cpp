/*
 * Keeps a list of shut gate boxes and passes mesh queries, gate changes and agent stepping on to
 * the mesh and to agents_, which holds that mesh. Boxes are recorded even while there is no mesh,
 * and setMesh replays them onto the next one. Each frame, components run before and after one
 * shared agent update.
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

void Navigation::setMesh(std::shared_ptr<const NavMesh> mesh) {
  // Gates go onto the mesh before agents_ receives it; a null mesh skips this, yet shut_ keeps its
  // boxes.
  if (mesh)
    for (const ShutGate& g : shut_) mesh->shutGates(g.center, g.halfExtents, true);
  agents_.setMesh(std::move(mesh));
}

int Navigation::shutGate(const Vec3& center, const Vec3& halfExtents) {
  shut_.push_back({center, halfExtents});
  if (!mesh()) return 0;
  agents_.replanAll();
  return mesh()->shutGates(center, halfExtents, true);
}

void Navigation::openGate(const Vec3& center, const Vec3& halfExtents) {
  // Matches by exact equality, so pass the same values as to shutGate. One entry goes per call:
  // after two identical shuts, the first open leaves one, which the loop below shuts again.
  auto it = std::find_if(shut_.begin(), shut_.end(),
                         [&](const ShutGate& g) { return g.center == center && g.halfExtents == halfExtents; });
  if (it == shut_.end()) return;
  shut_.erase(it);
  if (!mesh()) return;
  agents_.replanAll();
  mesh()->shutGates(center, halfExtents, false);
  // Two boxes over one doorway: it opens only when neither holds it shut.
  for (const ShutGate& g : shut_) mesh()->shutGates(g.center, g.halfExtents, true);
}

bool Navigation::buildMesh(const NavGeometry& geometry, const NavMeshSettings& settings) {
  std::string error;
  auto mesh = NavMesh::build(geometry, settings, error);
  if (!mesh) log::error(error);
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
  // The negated test also stops a NaN delta, which dt <= 0 would let through.
  if (!(dt > 0)) return;
  for (NavMeshAgent* c : components_) c->beforeStep();
  agents_.update(dt);
  for (NavMeshAgent* c : components_) c->afterStep();
}

}  // namespace eng
