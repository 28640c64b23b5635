#pragma once
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine_scope.h"

namespace eng {
template <class R>
class RecordBuilder;
}

// Plays panels one after another, each faded in, held and faded out, until one marked as the
// menu stays up: opening screens that end in a menu. Game time throughout.
class SimpleUIManager : public eng::Component {
 public:
  struct UIPanel {
    eng::Ref<eng::SceneObject> panel;  // entries without one are skipped
    float displayTime = 3;
    bool isMenuPanel = false;
    bool useFade = true;
    float fadeInTime = 0.5f;
    float fadeOutTime = 0.5f;
    std::vector<eng::Ref<eng::SceneObject>> imagesToActivate;
    std::vector<eng::Ref<eng::SceneObject>> imagesToDeactivate;
    bool restoreOriginalState = true;
    bool showAd = false;
    float adDelay = 0.5f;
    static void describe(eng::RecordBuilder<UIPanel>& r);
  };

  // Tunable.
  std::vector<UIPanel> uiPanels;
  bool startOnAwake = true;
  bool checkAdsManagerAvailable = true;

  void StartSequence();
  void NextPanel();
  void RestartSequence();
  void RestoreAllImages();

  int current() const { return currentIndex; }
  bool running() const { return isRunning; }

 protected:
  void onStart() override;
  void onEnable() override;
  void onFrame() override;
  void onDisable() override;

 private:
  eng::Routine Sequence();
  eng::Routine FadeIn(int index);
  eng::Routine FadeOut(int index);
  eng::Routine ShowAdAfter(float delay);
  eng::Routine StartNextFrame();
  bool AdAvailable() const;
  void RequestAd();
  void deactivateAll();
  void restoreImages(const UIPanel& entry);

  int currentIndex = 0;
  bool isRunning = false;
  std::map<eng::SceneObject*, bool> originalImageStates;
  std::vector<eng::Ref<eng::SceneObject>> recorded_;  // to tell which recorded images still exist
  eng::RoutineScope routines_{*this};
};
