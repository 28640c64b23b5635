/*
 * Keeps a target position and a target orthographic size, which input changes and the camera then
 * eases toward. Each frame handles zoom input first, because a running pinch holds back panning,
 * then pans, then applies the zoom. Enabling the component returns it to the position and size
 * recorded at creation, and the panning bounds are measured from that same starting point.
 */
#include "ui/menus/OrthographicCameraController.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/components/camera.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(OrthographicCameraController) {
  t.field("zoomSpeed", &OrthographicCameraController::zoomSpeed);
  t.field("minZoom", &OrthographicCameraController::minZoom);
  t.field("maxZoom", &OrthographicCameraController::maxZoom);
  t.field("smoothZoom", &OrthographicCameraController::smoothZoom);
  t.field("zoomSmoothSpeed", &OrthographicCameraController::zoomSmoothSpeed);
  t.field("ignoreTimeScale", &OrthographicCameraController::ignoreTimeScale);
  t.field("invertZoom", &OrthographicCameraController::invertZoom);
  t.field("panSpeed", &OrthographicCameraController::panSpeed);
  t.field("boundPanning", &OrthographicCameraController::boundPanning);
  t.field("minBoundsOffset", &OrthographicCameraController::minBoundsOffset);
  t.field("maxBoundsOffset", &OrthographicCameraController::maxBoundsOffset);
  t.field("panSmoothTime", &OrthographicCameraController::panSmoothTime);
  t.op("ResetCamera", &OrthographicCameraController::ResetCamera);
}

void OrthographicCameraController::onCreate() {
  camera = getComponent<Camera>();
  if (!camera) {
    log::error("OrthographicCameraController requiere un componente Camera en " + object().name());
    setEnabled(false);
    return;
  }
  if (!camera->orthographic) {
    log::warning("Este controlador está diseñado para cámaras ortográficas. Cambiando automáticamente.");
    camera->orthographic = true;
  }
  initialPosition = transform().position();
  // The starting size is also the divisor for the drag factor in pan, so it must not be zero.
  initialZoom = targetZoom = camera->orthographicSize;
  targetPanPosition = initialPosition;
  lastUpdateTime = world().time().realTime();
  log::info(fmt::format("Cámara inicializada: Zoom={}, Posición=({}, {}, {}), TimeScale={}", log::num(initialZoom),
                        log::num(initialPosition.x), log::num(initialPosition.y), log::num(initialPosition.z),
                        log::num(world().time().timeScale())));
  computeBounds();
}

// The y of these Vec2 values holds world z. A start at x 5, z 20 with offsets of -10 and 10 allows
// x from -5 to 15 and z from 10 to 30.
void OrthographicCameraController::computeBounds() {
  absoluteMinBounds = Vec2(initialPosition.x, initialPosition.z) + minBoundsOffset;
  absoluteMaxBounds = Vec2(initialPosition.x, initialPosition.z) + maxBoundsOffset;
}

// Each enabling drops the earlier zoom, drag target and glide velocity, so the view opens the same
// way again.
void OrthographicCameraController::onEnable() {
  if (!camera) return;
  transform().setPosition(initialPosition);
  camera->orthographicSize = targetZoom = initialZoom;
  targetPanPosition = initialPosition;
  panVelocity = Vec3(0);
  computeBounds();
  // Without a new stamp, the first real-time step would contain the whole time the component was
  // disabled.
  lastUpdateTime = world().time().realTime();
}

// Runs the enabling steps directly, without switching the component off and on.
void OrthographicCameraController::ResetCamera() {
  onEnable();
  log::info("Cámara reseteada");
}

// Offsets count from the starting position, not the current one. The pan target is clamped only
// while a finger drags, so a camera outside the new bounds stays there until the next drag.
void OrthographicCameraController::UpdateBounds(Vec2 newMinOffset, Vec2 newMaxOffset) {
  minBoundsOffset = newMinOffset;
  maxBoundsOffset = newMaxOffset;
  computeBounds();
}

// In an orthographic view the difference between two points at equal depth does not depend on that
// depth, so pan can use 0.
Vec3 OrthographicCameraController::worldUnder(Vec2 screenPoint) const {
  return camera->screenToWorldPoint({screenPoint.x, screenPoint.y, 0});
}

void OrthographicCameraController::onFrame() {
  if (!camera) return;
  const double now = world().time().realTime();
  const float dt = ignoreTimeScale ? static_cast<float>(now - lastUpdateTime) : world().time().delta();
  // Stamped even when game time is used, so turning ignoreTimeScale on later does not produce one
  // huge step.
  lastUpdateTime = now;
  if (world().time().timeScale() == 0 && !ignoreTimeScale)
    log::warning("TimeScale está a 0. El controlador de cámara podría no funcionar correctamente.");
  zoomInput(dt);
  if (!isPinching) pan(dt);
  applyZoom(dt);
}

void OrthographicCameraController::zoomInput(float) {
  const Input& input = world().service<Input>();
  const float wheel = input.mouseWheel().y;
  if (wheel != 0) {
    // A wheel value of 0.1 at zoomSpeed 10 is a change of 30: a target of 60 becomes 30, or 90
    // when inverted.
    const float change = wheel * zoomSpeed * 30;
    targetZoom += invertZoom ? change : -change;
    log::info(fmt::format("Zoom con rueda: {}, Cambio: {}, Nuevo target: {}", log::num(wheel), log::num(change), log::num(targetZoom)));
  }
  // Any count other than two ends the pinch, which lets pan run again in this same frame.
  if (input.touchCount() != 2) {
    isPinching = false;
    return;
  }
  const Touch& a = input.touches()[0];
  const Touch& b = input.touches()[1];
  const float d = glm::length(a.position - b.position);
  auto any = [&](TouchPhase p) { return a.phase == p || b.phase == p; };
  if (any(TouchPhase::Began)) {
    // A new baseline for each pinch; otherwise the first movement would be measured against the
    // distance of the previous one.
    lastPinchDistance = d;
    isPinching = true;
    log::info(fmt::format("Inicio de pellizco: Distancia={}", log::num(d)));
  } else if (any(TouchPhase::Moved) && isPinching) {
    float change = (d - lastPinchDistance) * zoomSpeed * 0.05f;
    if (invertZoom) change = -change;
    if (world().time().timeScale() != 0 && smoothZoom) {
      targetZoom += change;
    } else {
      camera->orthographicSize += change * 0.5f;
      targetZoom = camera->orthographicSize + change * 0.5f;
    }
    log::info(fmt::format("Pellizco: Delta={}, Factor={}, Zoom={}, Target={}", log::num(d - lastPinchDistance), log::num(change),
                          log::num(camera->orthographicSize), log::num(targetZoom)));
    // Each step is measured from the one before, so the steps add up to the fingers' whole
    // movement without counting any of it twice.
    lastPinchDistance = d;
  } else if (any(TouchPhase::Ended) || any(TouchPhase::Cancelled)) {
    isPinching = false;
    log::info("Fin de pellizco");
  }
}

void OrthographicCameraController::pan(float dt) {
  const Input& input = world().service<Input>();
  if (input.touchCount() == 1) {
    const Touch& t = input.touches()[0];
    if (t.phase == TouchPhase::Began) {
      isPanning = true;
      panOrigin = Vec3(t.position, 0);
      panVelocity = Vec3(0);
      // A new drag starts from where the camera is now, dropping what was left of the previous
      // glide.
      targetPanPosition = transform().position();
    } else if (t.phase == TouchPhase::Moved && isPanning) {
      // Both ends of this frame's finger movement are read through the camera as it stands
      // now, and the move adds to the target, so a camera still gliding loses nothing of the
      // drag and the map follows the finger alike at any frame rate.
      const Vec3 w = worldUnder(t.position);
      const Vec3 before = worldUnder(Vec2(panOrigin));
      // With panSpeed 0.5 the factor is 0.5 at the starting size and 1 at twice that size.
      const float factor = panSpeed * (camera->orthographicSize / initialZoom);
      // The camera moves opposite to the finger, which makes the map under it go along with the
      // finger.
      targetPanPosition += (before - w) * factor;
      if (boundPanning) {
        targetPanPosition.x = std::clamp(targetPanPosition.x, absoluteMinBounds.x, absoluteMaxBounds.x);
        targetPanPosition.z = std::clamp(targetPanPosition.z, absoluteMinBounds.y, absoluteMaxBounds.y);
      }
      // Moved on even when the target was clamped, so dragging past a bound is not stored up and
      // dragging back moves the map at once.
      panOrigin = Vec3(t.position, 0);
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
      isPanning = false;
    }
  }
  // Runs without a touch too, so the camera finishes its glide after the finger lifts; a smoothing
  // time of 0 jumps straight to the target.
  if (panSmoothTime > 0) transform().setPosition(smoothDamp(transform().position(), targetPanPosition, panVelocity, panSmoothTime, dt));
  else transform().setPosition(targetPanPosition);
}

void OrthographicCameraController::applyZoom(float dt) {
  // Wheel and pinch both change the target freely; the limits are enforced here for both.
  targetZoom = std::clamp(targetZoom, minZoom, maxZoom);
  // With zoomSmoothSpeed 5, a step of 0.1 s covers half the remaining distance. Clamping the share
  // to 1 keeps a step longer than 0.2 s from overshooting.
  if (smoothZoom) camera->orthographicSize += (targetZoom - camera->orthographicSize) * clamp01(zoomSmoothSpeed * dt);
  else camera->orthographicSize = targetZoom;
}
