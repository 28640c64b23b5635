#pragma once
#include "engine/core/component.h"

namespace eng {
class Light;
}

// A failing lamp: its light's intensity wanders (smooth noise or random jumps) and now and
// then goes dark for a moment.
class FlickeringLight : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::Light> targetLight;  // the light on this object when not set
  float minIntensity = 0.1f;         // 0..8
  float maxIntensity = 1.5f;         // 0..8
  float flickerSpeed = 10;           // 0.1..50
  float offChance = 0.2f;            // 0..1, a rate: about offChance x 5 dark spells a second
  float minOffTime = 0.1f;           // 0.1..2 s
  float maxOffTime = 0.5f;           // 0.1..5 s
  bool useNoise = true;

  void ResetLight();
  bool isDark() const { return dark; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  static constexpr float kReducedFlickerSpeed = 1.5f;  // the noise's pace with flashing reduced
  float noisePosition = 0;
  float initialIntensity = 0;
  float offTimer = 0;
  bool dark = false;
};
