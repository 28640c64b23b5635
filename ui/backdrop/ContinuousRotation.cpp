#include "ui/backdrop/ContinuousRotation.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/components/camera.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(ContinuousRotation) {
  t.field("rotationSpeed", &ContinuousRotation::rotationSpeed);
  t.field("rotationAxis", &ContinuousRotation::rotationAxis);
  t.field("touchSensitivity", &ContinuousRotation::touchSensitivity);
  t.op("ResumeAutoRotation", &ContinuousRotation::ResumeAutoRotation);
}

void ContinuousRotation::onEnable() {
  transform().setLocalRotation(Quat(1, 0, 0, 0));
  isDragging = false;
  isAutoRotating = true;
}

void ContinuousRotation::ResumeAutoRotation() {
  isDragging = false;
  isAutoRotating = true;
}

bool ContinuousRotation::grabbed(Vec2 screenPoint) const {
  Camera* camera = Camera::main(world());
  if (!camera) return false;
  const CameraRay ray = camera->screenPointToRay(screenPoint);
  const auto hit = Physics::raycast(world(), ray.origin, ray.direction);
  return hit && hit->collider && &hit->collider->object() == &object();
}

void ContinuousRotation::onFrame() {
  const Input& input = world().service<Input>();
  if (isAutoRotating) {
    const Vec3 axis = glm::length(rotationAxis) > 0 ? glm::normalize(rotationAxis) : kUp;
    transform().setLocalRotation(transform().localRotation() *
                                 angleAxis(rotationSpeed * world().time().unscaledDelta(), axis));
    for (const Touch& touch : input.touches())
      if (touch.phase == TouchPhase::Began && grabbed(touch.position)) {
        isAutoRotating = false;
        lastTouchPosition = touch.position;
        isDragging = true;
        break;
      }
    return;
  }
  if (input.touchCount() == 0) return;
  const Touch& touch = input.touches().front();
  switch (touch.phase) {
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: isDragging = false; break;
    case TouchPhase::Began:
      lastTouchPosition = touch.position;
      isDragging = true;
      break;
    case TouchPhase::Moved:
      if (isDragging) {
        const Vec2 moved = touch.position - lastTouchPosition;
        transform().setRotation(angleAxis(moved.y * touchSensitivity, kRight) * transform().rotation());
        transform().setRotation(angleAxis(-moved.x * touchSensitivity, kUp) * transform().rotation());
        lastTouchPosition = touch.position;
      }
      break;
    default: break;
  }
}
