#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/service.h"
#include "engine/nav/nav_agents.h"
#include "engine/nav/nav_mesh.h"

namespace eng {

class NavMeshAgent;

// The navigation of the running scene: its mesh, and every agent walking on it, moved once a
// frame after the routines (in game time, so agents stand still while the game is paused).
//
// The mesh belongs to the scene: it is dropped when the scene unloads, and whoever builds the
// new scene sets the new one. Building is the slow part and may run on a loader's worker
// thread (NavMesh::build); setting the result happens on the main thread.
class Navigation : public Service {
 public:
  explicit Navigation(World& world);
  ~Navigation() override;

  void setMesh(std::shared_ptr<const NavMesh> mesh);
  const std::shared_ptr<const NavMesh>& mesh() const { return agents_.mesh(); }
  // Builds on this thread and sets the mesh; on failure logs the reason and keeps no mesh.
  bool buildMesh(const NavGeometry& geometry, const NavMeshSettings& settings = {});

  // The nearest mesh point within `maxDistance` of `point`; none without a mesh.
  std::optional<Vec3> samplePosition(const Vec3& point, float maxDistance) const;
  NavPathStatus calculatePath(const Vec3& from, const Vec3& to, NavPath& path) const;

  NavAgents& agents() { return agents_; }

  // Shut gates (doorways) stay shut across a change of mesh: a mesh set after the doors have
  // shut theirs (a background load) is told about them. Each call to shutGate is undone by one
  // call to openGate with the same box. shutGate returns how many gate polygons it shut now.
  int shutGate(const Vec3& center, const Vec3& halfExtents);
  void openGate(const Vec3& center, const Vec3& halfExtents);

  void animate() override;
  void sceneUnloading() override { setMesh(nullptr); }

 private:
  friend class NavMeshAgent;
  NavAgents agents_;
  std::vector<NavMeshAgent*> components_;
  struct ShutGate {
    Vec3 center, halfExtents;
  };
  std::vector<ShutGate> shut_;
};

}  // namespace eng
