#include "engine/physics/physics_service.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

#include <algorithm>

namespace eng {

namespace {
// In constant time, so that a level's thousands of props go as fast as they came: the last
// collider of the list takes the place of the one that goes.
void put(std::vector<Collider*>& list, Collider* c, int Collider::*slot) {
  c->*slot = static_cast<int>(list.size());
  list.push_back(c);
}
void drop(std::vector<Collider*>& list, Collider* c, int Collider::*slot) {
  const int at = c->*slot;
  if (at < 0 || static_cast<size_t>(at) >= list.size() || list[at] != c) return;
  Collider* last = list.back();
  list[at] = last;
  last->*slot = at;
  list.pop_back();
  c->*slot = -1;
}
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
    c->liveSlot_ = c->attachedSlot_ = -1;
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
  put(live_, &c, &Collider::liveSlot_);
  if (!c.attached_) {
    c.attached_ = true;
    put(attached_, &c, &Collider::attachedSlot_);
    c.attach(physics_);
  } else {
    c.sync(physics_);
    c.setPhysicsEnabled(physics_, true);
  }
}

void PhysicsService::disable(Collider& c) {
  if (!c.inPhysics_) return;
  c.inPhysics_ = false;
  drop(live_, &c, &Collider::liveSlot_);
  c.setPhysicsEnabled(physics_, false);
}

void PhysicsService::remove(Collider& c) {
  if (c.inPhysics_) drop(live_, &c, &Collider::liveSlot_);
  c.inPhysics_ = false;
  if (!c.attached_) return;
  c.attached_ = false;
  drop(attached_, &c, &Collider::attachedSlot_);
  c.detach(physics_);
}

}  // namespace eng
