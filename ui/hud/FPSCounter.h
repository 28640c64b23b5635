#pragma once
#include "engine/core/component.h"

namespace eng {
class Text;
}

// Frames per second on screen, refreshed every `updateInterval` seconds and coloured by how
// playable the rate is.
class FPSCounter : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::Text> fpsText;
  float updateInterval = 0.5f;  // seconds of game time

  float GetCurrentFPS() const { return fps; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  float accum = 0;
  int frames = 0;
  float timeLeft = 0;
  float fps = 0;
};
