#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
struct CameraRay;
}

// The menu's showcase object: it spins about an axis in real time, and a finger that takes it
// turns it by hand until it is told to spin again.
class ContinuousRotation : public eng::Component {
 public:
  // Tunable.
  float rotationSpeed = 90;             // degrees per second
  eng::Vec3 rotationAxis{0, 1, 0};      // in the object's own frame
  float touchSensitivity = 0.5f;        // degrees per pixel

  bool isDragging = false;

  void ResumeAutoRotation();
  bool spinning() const { return isAutoRotating; }

 protected:
  void onEnable() override;
  void onFrame() override;

 private:
  bool grabbed(eng::Vec2 screenPoint) const;
  bool hitBy(const eng::CameraRay& ray) const;

  bool isAutoRotating = true;
  eng::Vec2 lastTouchPosition{0, 0};
};
