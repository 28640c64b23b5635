#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace eng {
class Text;
}

// The desktop keys: puts the player's keys on the input at its start, and lets the player bind
// another key to walking forward, back, left, right and acting: the action's button is pressed,
// then the key. Escape (or the back button) leaves the key as it was, and then the panel.
class KeyBindingsPanel : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::SceneObject> keysPanel;       // the panel shown by ShowKeys
  std::vector<eng::Ref<eng::Text>> keyTexts;  // forward, back, left, right, act

  void ShowKeys();
  void HideKeys();
  void RebindForward() { listen(0); }
  void RebindBack() { listen(1); }
  void RebindLeft() { listen(2); }
  void RebindRight() { listen(3); }
  void RebindAct() { listen(4); }
  void ResetKeys();
  // The back key's step: stops listening for a key, else hides the panel. False when neither
  // was there to leave.
  bool Back();

  int listening() const { return listening_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void listen(int action);
  void showKeys();

  int listening_ = -1;
  int64_t spentBackFrame_ = -1;  // the frame whose back press stopped the listening
};
