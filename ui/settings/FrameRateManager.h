#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Button;
}

// The frame-rate limit the player chose (30 or 60), kept in the settings store and applied
// again whenever the game comes back to the foreground.
class FrameRateManager : public eng::Component {
 public:
  static constexpr const char* FPS_LIMIT_KEY = "FPSLimit";

  // Tunable.
  int defaultFrameRate = 60;
  eng::Ref<eng::Button> fps30Button;
  eng::Ref<eng::Button> fps60Button;
  eng::Color selectedButtonColor{0.2f, 0.8f, 0.2f, 1};
  eng::Color normalButtonColor{1, 1, 1, 1};

  void SetFrameRate(int frameRate);
  void SetFPS30() { SetFrameRate(30); }
  void SetFPS60() { SetFrameRate(60); }

  int currentRate() const { return currentFrameRate; }

 protected:
  void onCreate() override;
  void onStart() override;
  void onAppFocus(bool focused) override;

 private:
  void LoadFrameRateSetting();
  void UpdateButtonColors();

  int currentFrameRate = 60;
};
