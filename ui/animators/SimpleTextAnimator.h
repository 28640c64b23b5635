#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine_scope.h"

namespace eng {
class Text;
}

// One entrance for a label each time it is shown: typed out, faded in or slid in from a side.
// Real time by default, so that it also plays over the paused game.
class SimpleTextAnimator : public eng::Component {
 public:
  enum class AnimationType { TypeWriter = 0, FadeIn = 1, SlideIn = 2 };
  enum class SlideDirection { FromLeft = 0, FromRight = 1, FromTop = 2, FromBottom = 3 };

  // Tunable.
  eng::Ref<eng::Text> textComponent;  // found on creation when not set
  AnimationType animationType = AnimationType::TypeWriter;
  float animationDuration = 1;  // seconds, fade-in and slide-in
  bool animateOnEnable = true;
  bool ignoreTimeScale = true;
  float charactersPerSecond = 20;
  float initialAlpha = 0;
  float slideDistance = 300;  // UI units
  SlideDirection slideDirection = SlideDirection::FromLeft;

  void StartAnimation();
  void RestartAnimation();
  void SetText(const std::string& newText);

 protected:
  void onCreate() override;
  void onEnable() override;

 private:
  eng::Routine TypeWriter();
  eng::Routine FadeIn();
  eng::Routine SlideIn();

  std::string originalText;
  eng::RoutineSlot animation_{*this};
};
