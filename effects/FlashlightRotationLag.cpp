/*
 * Keeps two lag angles, one from the player's yaw and one from the camera's pitch, and turns the
 * torch by them after the frame. onStart fills in absent references and records the rest rotation
 * and the first angles. onAfterFrame measures how far both angles moved since its last run, lets
 * react turn that into lag, and blends the torch toward rest plus lag. The previous angles are
 * what ties one frame to the next.
 */
#include "effects/FlashlightRotationLag.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/components/camera.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(FlashlightRotationLag) {
  t.field("playerTransform", &FlashlightRotationLag::playerTransform);
  t.field("cameraTransform", &FlashlightRotationLag::cameraTransform);
  t.field("horizontalLagAmount", &FlashlightRotationLag::horizontalLagAmount);
  t.field("maxHorizontalLagAngleLeft", &FlashlightRotationLag::maxHorizontalLagAngleLeft);
  t.field("maxHorizontalLagAngleRight", &FlashlightRotationLag::maxHorizontalLagAngleRight);
  t.field("verticalLagAmount", &FlashlightRotationLag::verticalLagAmount);
  t.field("maxVerticalLagAngleUp", &FlashlightRotationLag::maxVerticalLagAngleUp);
  t.field("maxVerticalLagAngleDown", &FlashlightRotationLag::maxVerticalLagAngleDown);
  t.field("returnSpeed", &FlashlightRotationLag::returnSpeed);
  t.field("smoothFactor", &FlashlightRotationLag::smoothFactor);
}

namespace {
// Brings the upper half of the circle below zero: 350 becomes -10, while 180 stays 180.
float signedPitch(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
}  // namespace

void FlashlightRotationLag::onStart() {
  if (!playerTransform)
    if (Transform* parent = transform().parent()) playerTransform = &parent->object();
  if (!playerTransform) {
    log::error("Asigna el transform del jugador a " + object().name());
    setEnabled(false);
    return;
  }
  if (!cameraTransform) {
    if (Camera* main = Camera::main(world())) {
      cameraTransform = &main->object();
      log::info("No se asignó un transform de cámara, usando la cámara principal");
    } else {
      // With the player standing in for the camera, the vertical lag comes from the player's own
      // pitch.
      cameraTransform = playerTransform;
      log::warning("No se encontró una cámara, el retraso vertical podría no funcionar correctamente");
    }
  }
  initialRotation = transform().localRotation();
  // Both angles are read here so that the first frame does not take the starting pose for a turn.
  previousYaw = playerTransform->transform().eulerAngles().y;
  previousPitch = pitch();
}

float FlashlightRotationLag::pitch() const {
  float p = cameraTransform->transform().eulerAngles().x;
  if (p < 0) p += 360;
  return signedPitch(p);
}

// A turn this frame sets the lag against it, held to its limits; no turn lets it ease back.
float FlashlightRotationLag::react(float lag, float change, float amount, float maxPositive, float maxNegative,
                                   float returnFraction) {
  // A turn replaces the old lag instead of adding to it. With an amount of 0.5 and limits of 30, a
  // change of 10 gives -5, and one of 80 gives -40, held to -30. Negative limits could cross the
  // bounds, which std::clamp does not allow.
  if (std::abs(change) > 0.1f) return std::clamp(-change * amount, -maxNegative, maxPositive);
  return lag - lag * returnFraction;
}

void FlashlightRotationLag::onAfterFrame() {
  if (!playerTransform || !cameraTransform) return;
  const float dt = world().time().delta();
  const float back = clamp01(dt * returnSpeed);
  const float yaw = playerTransform->transform().eulerAngles().y;
  currentHorizontalLag = react(currentHorizontalLag, deltaAngle(previousYaw, yaw), horizontalLagAmount, maxHorizontalLagAngleLeft,
                               maxHorizontalLagAngleRight, back);
  const float p = pitch();
  currentVerticalLag = react(currentVerticalLag, deltaAngle(previousPitch, p), verticalLagAmount, maxVerticalLagAngleUp,
                             maxVerticalLagAngleDown, back);
  // The target starts from the rest rotation, not the current one, so lag cannot pile up from
  // frame to frame.
  const Vec3 e = quatToEuler(initialRotation);
  const Quat target = eulerToQuat({e.x + currentVerticalLag, e.y + currentHorizontalLag, e.z});
  // At 60 frames a second a smoothFactor of 8 covers about 13% of the remaining way; the clamp
  // keeps a long frame from overshooting.
  transform().setLocalRotation(glm::slerp(transform().localRotation(), target, clamp01(dt * smoothFactor)));
  previousYaw = yaw;
  previousPitch = p;
}

void FlashlightRotationLag::SetParameters(float hLagAmount, float hLagAngleLeft, float hLagAngleRight, float vLagAmount,
                                          float vLagAngleUp, float vLagAngleDown, float returnRate) {
  // Limits stay at zero or above, which keeps react's clamp bounds in order.
  horizontalLagAmount = std::clamp(hLagAmount, 0.f, 1.f);
  maxHorizontalLagAngleLeft = std::max(hLagAngleLeft, 0.f);
  maxHorizontalLagAngleRight = std::max(hLagAngleRight, 0.f);
  verticalLagAmount = std::clamp(vLagAmount, 0.f, 1.f);
  maxVerticalLagAngleUp = std::max(vLagAngleUp, 0.f);
  maxVerticalLagAngleDown = std::max(vLagAngleDown, 0.f);
  returnSpeed = std::clamp(returnRate, 0.5f, 10.f);
}
