#pragma once
#include "engine/core/component.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

// The settings that make the night easier to bear, on a page of the settings panel of their own:
// the language of every text, fewer and softer flashes, the spider drawn as something else,
// softer screamers, and the controls for the left hand. Each takes effect at once.
class ComfortOptionsPanel : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::SceneObject> comfortPanel;  // the page, hidden until asked for
  eng::Ref<eng::Text> languageText;
  eng::Ref<eng::Text> reduceFlashingText;
  eng::Ref<eng::Text> arachnophobiaText;
  eng::Ref<eng::Text> softScreamersText;
  eng::Ref<eng::Text> leftHandedText;

  void ShowComfort();
  void HideComfort();
  void NextLanguage();
  void ToggleReduceFlashing();
  void ToggleArachnophobia();
  void ToggleSoftScreamers();
  void ToggleLeftHanded();
  // The settings' RESET: every comfort switch back off. The language stays the player's.
  void ResetComfort();

 protected:
  void onStart() override;

 private:
  void showSwitches();
};
