#include "engine/physics/physics_service.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

#include <algorithm>

namespace eng {

namespace {
void drop(std::vector<Collider*>& list, const Collider* c) { std::erase(list, c); }
}  // namespace

PhysicsService::PhysicsService(World& world) : Service(world) {
  physics_.setTriggerListener([this](const TriggerEvent& e) { forward(e); });
}

// Colliders outliving the service (a world torn down in an odd order) must not call back.
PhysicsService::~PhysicsService() {
  physics_.setTriggerListener(nullptr);
  for (Collider* c : attached_) {
    c->ids_.clear();
    c->inPhysics_ = false;
    c->attached_ = false;
  }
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
  // A rebuilt shape ends its trigger pairs, and the exit it sends may disable or destroy
  // colliders: walk a copy and skip the ones that left.
  walking_ = live_;
  for (Collider* c : walking_)
    if (c->inPhysics_) c->sync(physics_);
  walking_.clear();
}

void PhysicsService::syncOne(Collider& c) {
  if (c.inPhysics_) c.sync(physics_);
}

void PhysicsService::fixedStep(float) {
  sync();
  physics_.updateTriggers();
}

void PhysicsService::add(Collider& c) {
  if (c.inPhysics_) return;
  c.inPhysics_ = true;
  live_.push_back(&c);
  if (!c.attached_) {
    c.attached_ = true;
    attached_.push_back(&c);
    c.attach(physics_);
  } else {
    c.sync(physics_);
    c.setPhysicsEnabled(physics_, true);
  }
}

void PhysicsService::disable(Collider& c) {
  if (!c.inPhysics_) return;
  c.inPhysics_ = false;
  drop(live_, &c);
  c.setPhysicsEnabled(physics_, false);
}

void PhysicsService::remove(Collider& c) {
  if (c.inPhysics_) drop(live_, &c);
  c.inPhysics_ = false;
  if (!c.attached_) return;
  c.attached_ = false;
  drop(attached_, &c);
  c.detach(physics_);
}

}  // namespace eng
