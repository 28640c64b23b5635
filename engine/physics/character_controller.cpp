/*
 * Runs a walking body by handing its fields to a CapsuleMover, which exists from attach to detach.
 * Data flows both ways: sync copies fields, layer and position from the component into the mover,
 * and Move copies the mover's resulting position back to the transform. Move therefore syncs
 * before it moves.
 */
#include "engine/physics/character_controller.h"

#include "engine/core/world.h"
#include "engine/physics/physics_service.h"
#include "engine/scene/registry.h"

namespace eng {

CapsuleSettings CharacterController::capsule() const {
  CapsuleSettings s;
  s.height = height;
  s.radius = radius;
  s.skinWidth = skinWidth;
  s.stepOffset = stepOffset;
  s.slopeLimit = slopeLimit;
  s.center = center;
  return s;
}

void CharacterController::attach(PhysicsWorld& world) {
  // The mover keeps its user pointer as void*, and the physics queries cast it back to Collider*,
  // so it must be a Collider* before the conversion.
  mover_ = std::make_unique<CapsuleMover>(world, capsule(), transform().position(), object().layer(),
                                          static_cast<Collider*>(this));
  // Lets the base class's id-based code, such as bounds(), work on the mover's own collider.
  ids_ = {mover_->collider()};
}

void CharacterController::detach(PhysicsWorld&) {
  mover_.reset();
  ids_.clear();
}

void CharacterController::setPhysicsEnabled(PhysicsWorld&, bool enabled) {
  if (mover_) mover_->setEnabled(enabled);
}

// The game may set the body's position (a teleport, a spawn point): the capsule follows.
void CharacterController::sync(PhysicsWorld&) {
  if (!mover_) return;
  const CapsuleSettings wanted = capsule();
  const CapsuleSettings& has = mover_->settings();
  if (wanted.height != has.height || wanted.radius != has.radius || wanted.skinWidth != has.skinWidth ||
      wanted.stepOffset != has.stepOffset || wanted.slopeLimit != has.slopeLimit || wanted.center != has.center)
    mover_->setSettings(wanted);
  if (object().layer() != mover_->layer()) mover_->setLayer(object().layer());
  if (transform().position() != mover_->position()) mover_->setPosition(transform().position());
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
  if (!mover_ || !isActiveAndEnabled()) return {};
  world().service<PhysicsService>().sync();  // this body and everything it may bump into
  // Read after the sync, so a teleport made since the last move does not count towards velocity.
  const Vec3 before = mover_->position();
  const CollisionFlags flags = mover_->move(motion);
  transform().setPosition(mover_->position());
  const float dt = world().time().delta();
  // Uses the distance achieved, not the one asked for: 0.1 covered in 0.02 s gives 5, and a
  // blocked move gives 0. A paused clock gives zero instead of a division by zero.
  velocity_ = dt > 0 ? (mover_->position() - before) / dt : Vec3(0);
  return flags;
}

ENG_COMPONENT(CharacterController) {
  t.field("height", &CharacterController::height).above(0);
  t.field("radius", &CharacterController::radius).above(0);
  t.field("skinWidth", &CharacterController::skinWidth).atLeast(0);
  t.field("stepOffset", &CharacterController::stepOffset).atLeast(0);
  t.field("slopeLimit", &CharacterController::slopeLimit).atLeast(0).atMost(180);
  t.field<Vec3>("center", &CharacterController::center);
}

}  // namespace eng
