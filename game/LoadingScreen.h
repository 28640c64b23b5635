#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine_scope.h"
#include "engine/core/gradient.h"

namespace eng {
class Image;
class Text;
class RectTransform;
}  // namespace eng
class ManagerIntro;

// The intro's loading screen: loads the chosen level in the background behind a filling bar and
// its percentage, and lets the level replace the intro once it is loaded and the screen has been
// up long enough.
class LoadingScreen : public eng::Component {
 public:
  // Tunable. UI Elements
  eng::Ref<eng::Image> loadingBar;
  eng::Ref<eng::Text> loadingMehs;
  eng::Ref<eng::SceneObject> loadingPanel;
  // Animation Settings
  float minimumLoadTime = 2;
  float fillSpeed = 1;
  // Bar Animation Effects
  bool useShimmerEffect = true;
  eng::Ref<eng::Image> shimmerOverlay;
  bool usePulseEffect = false;
  bool useColorTransition = true;
  eng::Gradient loadingColorGradient;  // one without keys counts as none
  // Moving Elements
  eng::Ref<eng::RectTransform> movingElement;
  float movingElementSpeed = 100;
  eng::Ref<ManagerIntro> managerIntro;

  void ChargueLevel();
  // A second call while a level is loading is ignored: it would restart the bar and the load.
  void StartLoading(std::string sceneName);
  bool loading() const { return loadRoutine_.running(); }

 private:
  eng::Routine LoadScene(std::string sceneName);
  eng::Routine ShimmerEffect();
  eng::Routine PulseEffect();
  eng::Routine MovingElementAnimation();
  void StopAllAnimations();
  float barWidth() const;  // of the bar's rectangle
  void failed(const std::string& sceneName, const std::string& why);

  eng::RoutineHandle loadRoutine_;
  eng::RoutineSlot shimmerRoutine_{*this};
  eng::RoutineSlot pulseRoutine_{*this};
};
