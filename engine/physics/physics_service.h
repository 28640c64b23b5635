#pragma once
// The world's physics: its collision world, the colliders of the scene kept in step with their
// objects, and the trigger pass of every fixed step.
#include "engine/core/service.h"
#include "engine/physics/physics_world.h"

#include <vector>

namespace eng {

class Collider;

class PhysicsService : public Service {
 public:
  explicit PhysicsService(World& world);
  ~PhysicsService() override;

  PhysicsWorld& physics() { return physics_; }
  LayerMatrix& layers() { return physics_.layers(); }

  // Copies every live collider's pose and fields into the physics world. Queries call it, so
  // they see objects where the game last put them.
  void sync();
  // Sends enter, stay and exit to both objects of every trigger pair.
  void fixedStep(float dt) override;

  // Called by the colliders.
  void add(Collider& collider);
  void disable(Collider& collider);
  void remove(Collider& collider);
  void syncOne(Collider& collider);

 private:
  void forward(const TriggerEvent& event);

  PhysicsWorld physics_;
  std::vector<Collider*> live_;      // enabled and in the physics world
  std::vector<Collider*> attached_;  // have colliders in the physics world, enabled or not
  std::vector<Collider*> walking_;
};

}  // namespace eng
