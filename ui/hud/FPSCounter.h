#pragma once
#include "engine/core/component.h"

namespace eng {
class Text;
}

// Frames per second on screen, refreshed every `updateInterval` seconds and coloured by how
// playable the rate is; in the shipped scenes, only while the player asks for it.
class FPSCounter : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::Text> fpsText;
  float updateInterval = 0.5f;  // seconds of game time
  // Shows the counter only while the player's SHOW FPS setting is on (off: always shown).
  bool followsShowFpsSetting = false;

  // Reads the SHOW FPS setting again (the settings panel changed it).
  void Refresh();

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
