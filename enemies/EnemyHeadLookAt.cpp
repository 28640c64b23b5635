/*
 * Blends a head between its rest rotation and a look at the player, limited in angle and weighted
 * by distance. onStart settles the player, the head, its parent and the rest rotation, and
 * onAfterFrame works from those. Two smoothings follow each other: detectionFactor eases toward
 * the weight for the distance, then the head eases toward the target that weight gives.
 */
#include "enemies/EnemyHeadLookAt.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(EnemyHeadLookAt) {
  t.field("headBone", &EnemyHeadLookAt::headBone);
  t.field("headPath", &EnemyHeadLookAt::headPath);
  t.field("playerTarget", &EnemyHeadLookAt::playerTarget);
  t.field("rotationSpeed", &EnemyHeadLookAt::rotationSpeed);
  t.field("maxLookAngle", &EnemyHeadLookAt::maxLookAngle);
  t.field("headForwardDirection", &EnemyHeadLookAt::headForwardDirection);
  t.field("fullDetectionDistance", &EnemyHeadLookAt::fullDetectionDistance);
  t.field("noDetectionDistance", &EnemyHeadLookAt::noDetectionDistance);
}

void EnemyHeadLookAt::onStart() {
  if (!playerTarget)
    if (SceneObject* p = world().findWithTag("Player")) playerTarget = p;
  // A headBone already set wins over the path.
  if (!headBone && !headPath.empty()) {
    if (Transform* found = transform().find(headPath)) headBone = &found->object();
    else log::warning("EnemyHeadLookAt en " + object().path() + ": no hay cabeza en \"" + headPath + "\"; gira el objeto entero.");
  }
  if (!headBone) headBone = &object();
  if (Transform* parent = headBone->transform().parent()) headParent = &parent->object();
  // Read only after headBone is settled, because it is the pose that the look is built on and that
  // the head returns to.
  initialRotation = headBone->transform().localRotation();
}

void EnemyHeadLookAt::onAfterFrame() {
  if (!playerTarget || !headBone) return;
  const float dt = world().time().delta();
  Transform& head = headBone->transform();
  const Vec3 player = playerTarget->transform().position();

  const float d = glm::distance(transform().position(), player);
  float wanted = 1;
  if (d >= noDetectionDistance) wanted = 0;
  else if (d > fullDetectionDistance) wanted = 1 - (d - fullDetectionDistance) / (noDetectionDistance - fullDetectionDistance);
  detectionFactor += (wanted - detectionFactor) * clamp01(2 * dt);

  Quat target = initialRotation;
  const Vec3 toPlayer = player - head.position();
  // Vectors of almost no length cannot be normalized, so the target then stays at rest, as it does
  // when the tracking has all but faded.
  if (detectionFactor > 0.01f && glm::dot(toPlayer, toPlayer) > 1e-8f && glm::dot(headForwardDirection, headForwardDirection) > 1e-8f) {
    // Brought into the parent's frame, the one headForwardDirection and the local rotation are
    // given in.
    const Vec3 v = headParent ? headParent->transform().inverseTransformDirection(toPlayer) : toPlayer;
    Quat look = glm::rotation(glm::normalize(headForwardDirection), glm::normalize(v));
    const float angle = glm::degrees(glm::angle(look));
    // Keeps the axis and cuts only the angle: a player 90 degrees aside gets a look of 60 in the
    // same direction.
    if (angle > maxLookAngle) look = glm::angleAxis(glm::radians(maxLookAngle), glm::axis(look));
    target = glm::slerp(initialRotation, initialRotation * look, detectionFactor);
  }
  head.setLocalRotation(glm::slerp(head.localRotation(), target, clamp01(dt * rotationSpeed)));
}
