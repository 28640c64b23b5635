#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Camera;
}

// The map view's camera looking down on the level: one finger (or the mouse) drags the map,
// two fingers pinch the zoom, the wheel zooms too, and the drag can be kept within bounds
// around the starting point. Real time by default, so it works over a stopped game.
class OrthographicCameraController : public eng::Component {
 public:
  // Tunable.
  float zoomSpeed = 10;
  float minZoom = 20, maxZoom = 120;
  bool smoothZoom = true;
  float zoomSmoothSpeed = 5;
  bool ignoreTimeScale = true;
  bool invertZoom = false;
  float panSpeed = 0.5f;
  bool boundPanning = false;
  eng::Vec2 minBoundsOffset{-10, -10}, maxBoundsOffset{10, 10};
  float panSmoothTime = 0.1f;

  void ResetCamera();
  void UpdateBounds(eng::Vec2 newMinOffset, eng::Vec2 newMaxOffset);

  float targetZoomForTests() const { return targetZoom; }
  bool pinching() const { return isPinching; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFrame() override;

 private:
  void zoomInput(float dt);
  void pan(float dt);
  void applyZoom(float dt);
  void computeBounds();
  eng::Vec3 worldUnder(eng::Vec2 screenPoint) const;

  eng::Ref<eng::Camera> camera;
  eng::Vec3 initialPosition{0};
  float initialZoom = 5, targetZoom = 5;
  eng::Vec3 targetPanPosition{0}, panVelocity{0};
  eng::Vec3 panOrigin{0};  // the finger's screen point at the last pan step
  bool isPanning = false, isPinching = false;
  float lastPinchDistance = 0;
  double lastUpdateTime = 0;
  eng::Vec2 absoluteMinBounds{0}, absoluteMaxBounds{0};
};
