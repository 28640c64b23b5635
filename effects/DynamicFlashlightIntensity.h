#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng {
class Light;
}

// Dims a torch as it nears a surface, so a wall in the face is not blown out: five rays in a
// small cone find the nearest surface, and the intensity follows a target between full and a
// floor fraction.
class DynamicFlashlightIntensity : public eng::Component {
 public:
  // Tunable.
  float minIntensityFactor = 0.25f;
  float startFadeDistance = 5;
  float minDistance = 0.5f;
  float adjustSpeed = 5;
  std::vector<std::string> layersToDetect;  // layer names; none: every layer
  float maxRayDistance = 10;
  float coneAngle = 15;
  int checkEveryNthFrame = 2;

  float targetIntensity() const { return target_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  float measure() const;

  eng::Ref<eng::Light> light_;
  float i0_ = 1, target_ = 1;
  int frames_ = 0;
  uint32_t mask_ = ~0u;
};
