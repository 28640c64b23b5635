#pragma once
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/point_grid.h"
#include "engine/nav/nav_mesh.h"

namespace eng {

struct NavAgentParams {
  float radius = 0.5f;
  float height = 2.f;
  float speed = 3.5f;             // units/s
  float acceleration = 8.f;       // units/s²
  float angularSpeed = 120.f;     // degrees/s the facing turns towards the motion
  float stoppingDistance = 0.f;   // the agent stops this far before its destination
  bool autoBraking = true;        // slow down so as to stop at the destination, not run past it
};

class NavAgents;
struct NavAgentCorridor;

// One walker on the navigation mesh. It follows a path to its destination, keeps off other
// agents and never leaves the mesh. Made and owned by NavAgents.
class NavAgent {
 public:
  NavAgentParams params;

  ~NavAgent();
  NavAgent(const NavAgent&) = delete;
  NavAgent& operator=(const NavAgent&) = delete;

  Vec3 position() const { return position_; }
  Quat rotation() const { return rotation_; }
  void setRotation(const Quat& q) { rotation_ = q; }
  Vec3 velocity() const { return velocity_; }
  // The agent keeps steering from this velocity on; zero stops it dead.
  void setVelocity(const Vec3& v) { velocity_ = v; }
  bool isOnNavMesh() const;

  // Asks for a path to `target`; it is found in the next update. False when the agent is
  // disabled or off the mesh, or the target is nowhere near the mesh.
  bool setDestination(const Vec3& target);
  Vec3 destination() const { return destination_; }
  // A stopped agent brakes and stands, keeping its path.
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped) { stopped_ = stopped; }

  bool pathPending() const { return pending_; }
  bool hasPath() const { return hasPath_; }
  NavPathStatus pathStatus() const { return status_; }
  // Along the path to its end; infinite while the path is pending, 0 without a path.
  float remainingDistance() const;
  // The path from here to `target`, without following it.
  NavPathStatus calculatePath(const Vec3& target, NavPath& path) const;
  void resetPath();
  // Places the agent at the mesh point nearest `point`, dropping its path. False (and the
  // agent stays) when no mesh is near.
  bool warp(const Vec3& point);
  // Like warp, but the agent keeps its destination: for objects moved by hand.
  bool moveTo(const Vec3& point);

  // A disabled agent stands still, drops its path and is no obstacle to others.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);

 private:
  friend class NavAgents;
  NavAgent(NavAgents& owner, const Vec3& position, const NavAgentParams& p);
  bool place(const Vec3& point);
  void plan();
  Vec3 desiredVelocity(float dt);
  void updateCorners();

  NavAgents& owner_;
  std::unique_ptr<NavAgentCorridor> corridor_;
  Vec3 position_{0};
  Quat rotation_{1, 0, 0, 0};
  Vec3 velocity_{0};
  Vec3 destination_{0};
  Vec3 steer_{0};      // velocity the agent wants this step, before avoidance
  Vec3 nextStep_{0};   // where it moves this step
  float remaining_ = 0;
  NavPathStatus status_ = NavPathStatus::Invalid;
  bool enabled_ = true;
  bool stopped_ = false;
  bool pending_ = false;
  bool hasPath_ = false;
  bool onMesh_ = false;
};

// Every agent of one mesh, stepped together so that they can keep out of each other's way.
class NavAgents {
 public:
  explicit NavAgents(std::shared_ptr<const NavMesh> mesh = nullptr);
  ~NavAgents();
  NavAgents(const NavAgents&) = delete;
  NavAgents& operator=(const NavAgents&) = delete;

  // Agents stay where they are on the new mesh (or off it, if it has nothing near); their paths
  // are dropped.
  void setMesh(std::shared_ptr<const NavMesh> mesh);
  const std::shared_ptr<const NavMesh>& mesh() const { return mesh_; }

  NavAgent& add(const Vec3& position, const NavAgentParams& params = {});
  void remove(NavAgent& agent);
  size_t size() const { return agents_.size(); }

  void update(float dt);
  // Every agent with somewhere to go plans its path again in the next update: the ground
  // changed (a doorway shut or opened), so a path kept because its target stayed put may be
  // wrong.
  void replanAll();

 private:
  friend class NavAgent;
  struct Avoidance;
  void avoidOthers(float dt);
  void separate();
  float widestRadius() const;

  std::shared_ptr<const NavMesh> mesh_;
  std::vector<std::unique_ptr<NavAgent>> agents_;
  std::unique_ptr<Avoidance> avoidance_;
  // Agents near each other, found by cells rather than by every pair.
  PointGrid nearby_;
  std::vector<uint32_t> candidates_;
};

}  // namespace eng
