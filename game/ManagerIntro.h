#pragma once
#include <string>

#include "engine/core/component.h"

class LoadingScreen;

// The intro's menu flow: title menu, credits, level choice, story panel, then the loading screen.
// Every operation is bound to a button of the intro scene.
class ManagerIntro : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::SceneObject> uiMenu;
  eng::Ref<eng::SceneObject> uiCredits;
  eng::Ref<eng::SceneObject> UIHistory;
  eng::Ref<eng::SceneObject> SelectLevelMenu;
  eng::Ref<LoadingScreen> loadingScreen;
  // A web address or one of the game's own pages under the content folder.
  std::string privacyPolicyUrl = "pages/privacy.html";

  // 0 none chosen yet, 1 the normal level, 2 the nightmare level.
  int level = 0;

  void SHowcredits();
  void closecredits();
  void Selectlevel();
  void OpenPrivacyPolicy();
  void PLaygame();
  void PLaygamePesadilla();
  void LoadGame();
  // One step back towards the title menu: from the credits, the level choice or the story panel
  // (until loading starts); nothing on the title menu itself.
  void Back();
  // Straight back to the title menu from wherever the intro is (a level that failed to load):
  // every other panel hidden, no level chosen.
  void ShowTitleMenu();

 protected:
  void onStart() override;

 private:
  void chooseLevel(int chosen);
  void storyButtonsWork(bool work);
};
