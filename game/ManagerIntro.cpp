/*
 * Switches the intro between its title menu, credits, level choice and story panels, and hands the
 * chosen level to the loading screen. No variable records the current panel, so Back works it out
 * from which ones are active. `level` links the steps: chooseLevel stores it before the story is
 * read, and LoadGame turns it into a scene name afterwards. When a load fails, the loading
 * screen's callback comes back in through ShowTitleMenu, which undoes what LoadGame changed.
 */
#include "game/ManagerIntro.h"

#include "engine/platform/application.h"

#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/button.h"
#include "game/AdsManager.h"
#include "game/LoadingScreen.h"
#include "game/Policies.h"

using namespace eng;

ENG_COMPONENT(ManagerIntro) {
  t.field("uiMenu", &ManagerIntro::uiMenu);
  t.field("uiCredits", &ManagerIntro::uiCredits);
  t.field("UIHistory", &ManagerIntro::UIHistory);
  t.field("SelectLevelMenu", &ManagerIntro::SelectLevelMenu);
  t.field("loadingScreen", &ManagerIntro::loadingScreen);
  t.field("privacyPolicyUrl", &ManagerIntro::privacyPolicyUrl);
  t.op("SHowcredits", &ManagerIntro::SHowcredits);
  t.op("closecredits", &ManagerIntro::closecredits);
  t.op("Selectlevel", &ManagerIntro::Selectlevel);
  t.op("OpenPrivacyPolicy", &ManagerIntro::OpenPrivacyPolicy);
  t.op("PLaygame", &ManagerIntro::PLaygame);
  t.op("PLaygamePesadilla", &ManagerIntro::PLaygamePesadilla);
  t.op("LoadGame", &ManagerIntro::LoadGame);
  t.op("Back", &ManagerIntro::Back);
  t.op("ShowTitleMenu", &ManagerIntro::ShowTitleMenu);
}

namespace {
// Panels are optional scene content: a missing one is simply not switched.
void show(const Ref<SceneObject>& panel, bool shown) {
  if (panel) panel->setActive(shown);
}
}  // namespace

// The title menu and the level choice keep the state the scene gave them.
void ManagerIntro::onStart() {
  show(UIHistory, false);
  show(uiCredits, false);
}

void ManagerIntro::SHowcredits() {
  show(uiCredits, true);
  show(uiMenu, false);
}

void ManagerIntro::closecredits() {
  show(uiCredits, false);
  show(uiMenu, true);
}

void ManagerIntro::Selectlevel() {
  show(uiMenu, false);
  show(SelectLevelMenu, true);
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowInterstitial();
}

void ManagerIntro::OpenPrivacyPolicy() {
  if (!application::openUrl(privacyPolicyUrl)) log::error(fmt::format("No se pudo abrir la página: \"{}\"", privacyPolicyUrl));
}

void ManagerIntro::PLaygame() { chooseLevel(1); }
void ManagerIntro::PLaygamePesadilla() { chooseLevel(2); }

void ManagerIntro::chooseLevel(int chosen) {
  level = chosen;
  show(uiMenu, false);
  show(UIHistory, true);
  show(SelectLevelMenu, false);
}

void ManagerIntro::LoadGame() {
  show(uiMenu, false);
  show(UIHistory, true);
  if (!loadingScreen) {
    log::error("ManagerIntro: no hay pantalla de carga asignada; no se carga ningún nivel");
    return;
  }
  loadingScreen->object().setActive(true);
  // With `level` still 0 neither branch runs, so no load starts and the story's buttons stay
  // usable.
  if (level == 1)
    loadingScreen->StartLoading("Level_1");
  else if (level == 2)
    loadingScreen->StartLoading("Level_1_Pesadilla");
  // The story stays up to be read while the level loads; its button would load it twice.
  if (loadingScreen->loading()) storyButtonsWork(false);
}

void ManagerIntro::storyButtonsWork(bool work) {
  if (!UIHistory) return;
  for (Button* button : UIHistory->getComponentsInChildren<Button>(true)) button->interactable = work;
}

void ManagerIntro::ShowTitleMenu() {
  // Without a new choice, a later LoadGame must not start the failed level again.
  level = 0;
  show(uiCredits, false);
  show(SelectLevelMenu, false);
  show(UIHistory, false);
  // LoadGame switched these off; left that way, the story panel would come back with dead buttons.
  storyButtonsWork(true);
  if (loadingScreen) loadingScreen->object().setActive(false);
  show(uiMenu, true);
}

// The first open panel in this order decides the step. The story leads back to the level choice,
// not to the title, and `level` keeps its value until another choice overwrites it. While a level
// loads the story panel stays, since the load would go on behind the menu.
void ManagerIntro::Back() {
  auto shown = [](const Ref<SceneObject>& panel) { return panel && panel->activeSelf(); };
  if (shown(uiCredits)) {
    closecredits();
  } else if (shown(SelectLevelMenu)) {
    show(SelectLevelMenu, false);
    show(uiMenu, true);
  } else if (shown(UIHistory) && !(loadingScreen && loadingScreen->loading())) {
    show(UIHistory, false);
    show(SelectLevelMenu, true);
  }
}
