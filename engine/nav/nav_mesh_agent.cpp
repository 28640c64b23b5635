/*
 * Ties a scene object to a navigation agent that is created on the first enable and kept, switched
 * off, through later disables until destruction. Around each step, beforeStep() hands the fields
 * and any outside move to the agent, and afterStep() copies the agent's own motion back to the
 * object. The remembered positions tell the component's own writes from those of other code, so
 * whatever writes the transform here must also update `placedAt_`.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/scene/registry.h"

namespace eng {

ENG_COMPONENT(NavMeshAgent) {
  t.field("speed", &NavMeshAgent::speed);
  t.field("angularSpeed", &NavMeshAgent::angularSpeed);
  t.field("acceleration", &NavMeshAgent::acceleration);
  t.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  t.field("autoBraking", &NavMeshAgent::autoBraking);
  t.field("radius", &NavMeshAgent::radius);
  t.field("height", &NavMeshAgent::height);
  t.op("ResetPath", &NavMeshAgent::resetPath);
}

// Inside a destructor this call reaches this class's version only. It does nothing if onDestroy()
// already ran, since that leaves `agent_` null.
NavMeshAgent::~NavMeshAgent() { onDestroy(); }

NavAgentParams NavMeshAgent::params() const {
  NavAgentParams p;
  p.radius = radius;
  p.height = height;
  p.speed = speed;
  p.acceleration = acceleration;
  p.angularSpeed = angularSpeed;
  p.stoppingDistance = stoppingDistance;
  p.autoBraking = autoBraking;
  return p;
}

void NavMeshAgent::onEnable() {
  if (!agent_) {
    navigation_ = &world().service<Navigation>();
    agent_ = &navigation_->agents_.add(transform().position(), params());
    navigation_->components_.push_back(this);
  }
  agent_->setEnabled(true);
  agent_->params = params();
  agent_->warp(transform().position());
  // The flag lives in the component, so a stop requested before the agent exists takes effect
  // here.
  agent_->setStopped(stopped_);
  agent_->setRotation(transform().rotation());
  placedAt_ = transform().position();
}

void NavMeshAgent::onDisable() {
  if (agent_) agent_->setEnabled(false);
}

void NavMeshAgent::onDestroy() {
  if (!agent_) return;
  auto& list = navigation_->components_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  navigation_->agents_.remove(*agent_);
  agent_ = nullptr;
}

bool NavMeshAgent::setDestination(const Vec3& target) { return live() && agent_->setDestination(target); }
// Unlike the queries below, this still answers while the component is disabled, as long as the
// agent exists.
Vec3 NavMeshAgent::destination() const { return agent_ ? agent_->destination() : Vec3(0); }

void NavMeshAgent::setStopped(bool stopped) {
  stopped_ = stopped;
  if (agent_) agent_->setStopped(stopped);
}

Vec3 NavMeshAgent::velocity() const { return live() ? agent_->velocity() : Vec3(0); }
void NavMeshAgent::setVelocity(const Vec3& v) {
  if (live()) agent_->setVelocity(v);
}
float NavMeshAgent::remainingDistance() const { return live() ? agent_->remainingDistance() : 0.f; }
bool NavMeshAgent::pathPending() const { return live() && agent_->pathPending(); }
bool NavMeshAgent::hasPath() const { return live() && agent_->hasPath(); }
NavPathStatus NavMeshAgent::pathStatus() const { return live() ? agent_->pathStatus() : NavPathStatus::Invalid; }
bool NavMeshAgent::isOnNavMesh() const { return live() && agent_->isOnNavMesh(); }

bool NavMeshAgent::calculatePath(const Vec3& target, NavPath& path) const {
  if (!live()) {
    path.clear();
    return false;
  }
  return agent_->calculatePath(target, path) != NavPathStatus::Invalid;
}

void NavMeshAgent::resetPath() {
  if (live()) agent_->resetPath();
}

bool NavMeshAgent::warp(const Vec3& point) {
  if (!live() || !agent_->warp(point)) return false;
  transform().setPosition(agent_->position());
  // Read back from the transform rather than the agent, so that rounding in setPosition() is not
  // mistaken for an outside move at the next step.
  placedAt_ = transform().position();
  return true;
}

void NavMeshAgent::beforeStep() {
  if (!live()) return;
  agent_->params = params();
  const Vec3 at = transform().position();
  // Shifts below the tolerance leave `placedAt_` alone, so they add up: two moves of 0.00008 the
  // same way make 0.00016 and are then noticed.
  if (glm::distance(at, placedAt_) > 1e-4f) {
    // Someone else moved the object: the agent goes with it and walks on from there.
    agent_->moveTo(at);
    placedAt_ = at;
  }
  // Taken after moveTo(), so a snap onto the mesh does not count as the agent walking and
  // afterStep() leaves the object where it was put.
  stepFrom_ = agent_->position();
  turnFrom_ = transform().rotation();
  agent_->setRotation(turnFrom_);
}

void NavMeshAgent::afterStep() {
  if (!live()) return;
  // An agent that did not move leaves its object alone, so code that places or turns the
  // object by hand is not undone every frame.
  if (agent_->position() != stepFrom_) {
    transform().setPosition(agent_->position());
    placedAt_ = transform().position();
  }
  if (agent_->rotation() != turnFrom_) transform().setRotation(agent_->rotation());
}

}  // namespace eng
