#include "engine/physics/physics_service.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

#include <algorithm>

namespace eng {

namespace {
bool has(const std::vector<Collider*>& list, const Collider* c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}
void drop(std::vector<Collider*>& list, const Collider* c) { std::erase(list, c); }
}  // namespace

PhysicsService::PhysicsService(World& world) : Service(world) {
  physics_.setTriggerListener([this](const TriggerEvent& e) { forward(e); });
}

// Colliders outliving the service (a world torn down in an odd order) must not call back.
PhysicsService::~PhysicsService() {
  physics_.setTriggerListener(nullptr);
  for (Collider* c : attached_) c->ids_.clear();
}

void PhysicsService::forward(const TriggerEvent& e) {
  auto* trigger = static_cast<Collider*>(e.triggerUser);
  auto* other = static_cast<Collider*>(e.otherUser);
  if (!trigger || !other) return;
  // Hold both objects first: the first call may destroy or disable either one.
  SceneObject& a = trigger->object();
  SceneObject& b = other->object();
  switch (e.phase) {
    case TriggerPhase::Enter:
      a.sendTriggerEnter(*other);
      b.sendTriggerEnter(*trigger);
      break;
    case TriggerPhase::Stay:
      a.sendTriggerStay(*other);
      b.sendTriggerStay(*trigger);
      break;
    case TriggerPhase::Exit:
      a.sendTriggerExit(*other);
      b.sendTriggerExit(*trigger);
      break;
  }
}

void PhysicsService::sync() {
  // A rebuilt shape ends its trigger pairs, and the exit it sends may disable colliders.
  const std::vector<Collider*> now = live_;
  for (Collider* c : now)
    if (has(live_, c)) c->sync(physics_, false);
}

void PhysicsService::syncOne(Collider& c) {
  if (has(live_, &c)) c.sync(physics_, false);
}

void PhysicsService::fixedStep(float) {
  const std::vector<Collider*> now = live_;
  for (Collider* c : now)
    if (has(live_, c)) c->sync(physics_, true);
  physics_.updateTriggers();
}

void PhysicsService::add(Collider& c) {
  if (has(live_, &c)) return;
  live_.push_back(&c);
  if (!has(attached_, &c)) {
    attached_.push_back(&c);
    c.attach(physics_);
  } else {
    c.sync(physics_, false);
    c.setPhysicsEnabled(physics_, true);
  }
}

void PhysicsService::disable(Collider& c) {
  if (!has(live_, &c)) return;
  drop(live_, &c);
  c.setPhysicsEnabled(physics_, false);
}

void PhysicsService::remove(Collider& c) {
  drop(live_, &c);
  if (!has(attached_, &c)) return;
  drop(attached_, &c);
  c.detach(physics_);
}

}  // namespace eng
