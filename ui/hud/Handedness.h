#pragma once
#include <vector>

#include "game/ComfortListener.h"

namespace eng {
class RectTransform;
}

// The LEFT-HANDED setting on the HUD: the listed elements (the joystick's half, the buttons,
// the heart monitor) change sides, mirrored about the screen's middle, and the look takes the
// left half, so the thumb that walks is the right one. Followed at once when the player changes
// the setting.
class Handedness : public ComfortListener {
 public:
  // Tunable.
  std::vector<eng::Ref<eng::RectTransform>> mirrored;

  void ComfortChanged() override;
  bool leftHanded() const { return mirroredNow_; }

 protected:
  void onStart() override;

 private:
  bool mirroredNow_ = false;
};
