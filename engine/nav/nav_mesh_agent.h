#pragma once
#include "engine/core/component.h"
#include "engine/nav/nav_agents.h"

namespace eng {

class Navigation;

// Walks its scene object over the scene's navigation mesh: the object follows the agent's
// position and turns towards its motion. Moving the object by hand moves the agent with it
// (to the nearest mesh point); turning it by hand sets where the turn starts from.
//
// Operations need the component enabled on an active object, as the agent exists only then;
// until then they do nothing and report failure.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;             // units/s
  float angularSpeed = 120.f;     // degrees/s
  float acceleration = 8.f;       // units/s²
  float stoppingDistance = 0.f;
  bool autoBraking = true;
  float radius = 0.5f;
  float height = 2.f;

  ~NavMeshAgent() override;

  bool setDestination(const Vec3& target);
  Vec3 destination() const;
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped);
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  float remainingDistance() const;
  bool pathPending() const;
  bool hasPath() const;
  NavPathStatus pathStatus() const;
  // A path from the agent to `target` without following it; true when one was found, complete
  // or partial.
  bool calculatePath(const Vec3& target, NavPath& path) const;
  void resetPath();
  bool warp(const Vec3& point);
  bool isOnNavMesh() const;

  // Direct access for what the operations above do not cover; null while disabled.
  NavAgent* agent() const { return live() ? agent_ : nullptr; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class Navigation;
  bool live() const { return agent_ && agent_->enabled(); }
  void beforeStep();
  void afterStep();
  NavAgentParams params() const;

  Navigation* navigation_ = nullptr;
  NavAgent* agent_ = nullptr;
  bool stopped_ = false;
  Vec3 placedAt_{0};   // where this component last put the object
  Vec3 stepFrom_{0};   // the agent's position before the step
  Quat turnFrom_{1, 0, 0, 0};
};

}  // namespace eng
