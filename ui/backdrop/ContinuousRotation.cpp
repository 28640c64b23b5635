/*
 * Turns an object in one of two modes, and isAutoRotating says which. While it is set, onFrame
 * adds a small turn each frame and looks for a new touch that lands on the object, by way of
 * grabbed and hitBy; such a touch clears it. From then on the first touch in the list turns the
 * object by its movement, until ResumeAutoRotation or a new onEnable sets the flag again.
 */
#include "ui/backdrop/ContinuousRotation.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/components/camera.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"
#include "ui/backdrop/RenderToTextureSetup.h"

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

bool ContinuousRotation::hitBy(const CameraRay& ray) const {
  const auto hit = Physics::raycast(world(), ray.origin, ray.direction);
  // Only a collider on this very object counts, not one on a child.
  return hit && hit->collider && &hit->collider->object() == &object();
}

// The object as the main camera sees it, or as a 3D view inside the interface shows it: a
// finger on the view's window is a ray from the view's own camera through that point.
bool ContinuousRotation::grabbed(Vec2 screenPoint) const {
  if (Camera* camera = Camera::main(world()); camera && hitBy(camera->screenPointToRay(screenPoint))) return true;
  for (const RenderToTextureSetup* view : world().findComponents<RenderToTextureSetup>()) {
    if (!view->renderCamera || !view->targetImage) continue;
    const RectTransform* window = view->targetImage->getComponent<RectTransform>();
    const std::optional<Vec2> local = window ? window->screenToLocal(screenPoint) : std::nullopt;
    if (!local) continue;
    const UiRect rect = window->rect();
    if (!rect.contains(*local) || rect.width() <= 0 || rect.height() <= 0) continue;
    // A point a quarter in from the left and a quarter up gives (0.25, 0.25), which in a 512 x 512
    // texture is pixel (128, 384). The size test above keeps this from dividing by zero.
    const Vec2 fraction = (*local - rect.min) / rect.size;
    const Vec2 size(static_cast<float>(view->textureWidth), static_cast<float>(view->textureHeight));
    // The view's pixels run down from the top, as the screen's do.
    if (hitBy(view->renderCamera->view().screenPointToRay({fraction.x * size.x, (1 - fraction.y) * size.y}, size))) return true;
  }
  return false;
}

void ContinuousRotation::onFrame() {
  const Input& input = world().service<Input>();
  if (isAutoRotating) {
    // A zero axis cannot be normalized, so up stands in for it. At 90 degrees per second a frame
    // of 1/60 s adds 1.5 degrees, and multiplying on the right makes the turn about the object's
    // own axis.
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
        // Multiplying on the left turns about the world's axes, so a drag acts the same however
        // the object already stands. At 0.5 degrees per pixel, 10 pixels to the right give -5
        // degrees about up.
        transform().setRotation(angleAxis(moved.y * touchSensitivity, kRight) * transform().rotation());
        transform().setRotation(angleAxis(-moved.x * touchSensitivity, kUp) * transform().rotation());
        lastTouchPosition = touch.position;
      }
      break;
    default: break;
  }
}
