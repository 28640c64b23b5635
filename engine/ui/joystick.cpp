/*
 * Turns one finger's travel into a stick deflection. The first finger down fixes the centre and
 * brings the background there, drags update the direction and the handle, and release resets both;
 * until then other fingers are ignored.
 */
#include "engine/ui/joystick.h"

#include <algorithm>

namespace eng {

float UiFloatingJoystick::radiusPixels() const {
  float halfWidth = background ? background->width() * 0.5f : 100.f;
  float scale = element() ? element()->canvasScale() : 1.f;
  // The floor keeps the division in follow() from dividing by zero.
  return std::max(halfWidth * handleRange * scale, 1e-3f);
}

void UiFloatingJoystick::showBackground(bool shown) {
  if (background) background->active = shown;
}

void UiFloatingJoystick::refresh() {
  // Hides the background just once, so a later refresh cannot hide it under a held finger.
  if (started_) return;
  started_ = true;
  showBackground(false);
}

void UiFloatingJoystick::pointerDown(const UiPointerEvent& e) {
  if (held()) return;
  finger_ = e.pointerId;
  center_ = e.position;
  if (background && background->parent()) {
    if (std::optional<Vec2> p = background->parent()->screenToLocal(e.position))
      background->placePivotAt(*p);
  }
  showBackground(true);
  follow(e.position);
}

void UiFloatingJoystick::drag(const UiPointerEvent& e) {
  if (e.pointerId == finger_) follow(e.position);
}

void UiFloatingJoystick::release() {
  finger_ = kNone;
  direction_ = {0, 0};
  if (handle) handle->anchoredPosition = {0, 0};
  showBackground(false);
}

void UiFloatingJoystick::follow(Vec2 screenPoint) {
  Vec2 d = (screenPoint - center_) / radiusPixels();
  float length = glm::length(d);
  // With a radius of 100, an offset of (30, 40) gives length 0.5, while (300, 400) is cut to (0.6,
  // 0.8).
  if (length > 1) d /= length;
  direction_ = length < deadZone ? Vec2(0) : d;
  if (handle && background) handle->anchoredPosition = d * (background->width() * 0.5f * handleRange);
}

}  // namespace eng
