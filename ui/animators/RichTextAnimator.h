#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

// Brings a label on with a chain of effects: fade-in or scale-in, a typewriter reveal, a wave
// through its letters, a fade-out after a while, and then a transition image that zooms in,
// stays and goes. Game time throughout.
class RichTextAnimator : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::Text> textLabel;  // the label on the same object when not set
  float typingSpeed = 0.05f;      // seconds per character
  bool autoStart = false;
  std::string textToShow = "¡Texto de ejemplo para animar!";
  bool useFadeIn = true;
  float fadeInDuration = 1;
  bool useScaleAnimation = false;
  float scaleDuration = 0.5f;
  bool useWaveEffect = false;
  float waveSpeed = 2;   // radians per second
  float waveHeight = 10; // label units
  bool autoFadeOut = false;
  float timeBeforeFadeOut = 3;
  float fadeOutDuration = 1;
  bool destroyAfterFade = false;
  bool fadeWhileWaving = false;
  eng::Ref<eng::Image> transitionImage;
  bool activateImageAfterFade = false;
  float imageZoomDuration = 1;
  float imageMaxScale = 1.5f;
  float imageDisappearTime = 3;
  float imageFadeDuration = 1;
  bool destroyImageAfterFade = false;
  bool useInstantDestroy = false;
  float instantDestroyTime = 2;

  void StartTextAnimation(const std::string& text);
  void StartTypingAnimation();
  void ShowFullText();
  void StartWaveEffect();
  void StartWaveWithFade();
  void StartFadeOut();
  void StartFadeOutAfterTime(float delay);
  void StartImageTransition();
  void StartInstantDestroyTimer();
  // A look at the image's fade alone: shown, held 1 s, faded out, held 1 s, hidden.
  void TestImageFadeOnly();
  void SetTransitionImage(eng::Image* image);
  void StopAllEffects();
  void RestoreOpacity();
  void SetText(const std::string& text);
  void ClearText();
  void SetTypingSpeed(float v) { typingSpeed = v; }
  void SetFadeOutTime(float v) { timeBeforeFadeOut = v; }
  void SetFadeOutDuration(float v) { fadeOutDuration = v; }
  void SetImageZoomDuration(float v) { imageZoomDuration = v; }
  void SetImageMaxScale(float v) { imageMaxScale = v; }
  void SetImageDisappearTime(float v) { imageDisappearTime = v; }
  void SetInstantDestroyTime(float v) { instantDestroyTime = v; }
  void EnableInstantDestroy(bool enable) { useInstantDestroy = enable; }

  // Lays the letters out again, each raised by the wave at game time `time`.
  void waveLetters(double time);

 protected:
  void onStart() override;

 private:
  eng::Routine FadeInText();
  eng::Routine ScaleInText();
  eng::Routine TypeText();
  eng::Routine Wave();
  eng::Routine WaveAndFade();
  eng::Routine FadeOutText();
  eng::Routine FadeOutAfter(float delay);
  eng::Routine ImageTransition();
  eng::Routine ImageZoomWithTimedRemoval();
  eng::Routine TimedRemoval();
  eng::Routine ImageFadeOnly();
  void afterTextFaded();
  void restart(eng::RoutineHandle& slot, eng::Routine routine, const char* name);

  std::string fullText;
  eng::RoutineHandle typing_, wave_, fadeOut_, image_, removal_;
};
