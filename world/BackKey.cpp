#include "world/BackKey.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/registry.h"
#include "game/FailureScreen.h"
#include "game/HouseAdCard.h"
#include "game/ManagerIntro.h"
#include "player/CrosshairWithHandIcon.h"
#include "ui/settings/KeyBindingsPanel.h"
#include "ui/settings/SettingsMenu.h"
#include "world/Inventory.h"

using namespace eng;

ENG_COMPONENT(BackKey) {
  t.field("crosshair", &BackKey::crosshair);
  t.field("inventory", &BackKey::inventory);
  t.field("managerIntro", &BackKey::managerIntro);
  t.op("Back", &BackKey::Back);
}

void BackKey::onFrame() {
  if (world().service<Input>().backWentDown()) Back();
}

void BackKey::Back() {
  // A failure screen has one way on, and the key takes it.
  if (FailureScreen* failure = FailureScreen::find(world())) {
    failure->Back();
    return;
  }
  // A house ad is over everything else, so it is the first thing the key leaves.
  if (HouseAdCard* ad = HouseAdCard::find(world()); ad && ad->showing()) {
    ad->Close();
    return;
  }
  // The settings (and the keys inside them) lie over the menu that opened them: left first,
  // so that the key never resumes a game behind an open panel.
  for (KeyBindingsPanel* keys : world().findComponents<KeyBindingsPanel>())
    if (keys->Back()) return;
  for (SettingsMenu* settings : world().findComponents<SettingsMenu>())
    if (settings->panelOpen()) {
      settings->ToggleSettingsPanel();
      return;
    }
  // A scene that names no crosshair still has the player's: a close-up is never left open
  // behind the pause menu. (Its camera is switched off through the level's opening.)
  if (!crosshair) crosshair = world().findComponent<CrosshairWithHandIcon>(true);
  if (crosshair && crosshair->closeUpShown()) {
    crosshair->Exit3Ditem();
    return;
  }
  if (inventory) {
    if (inventory->mapShown())
      inventory->SwitchCanvas();
    else if (inventory->menuOpen() || (!inventory->dead && inventory->menuCanShow()))
      inventory->Showmenu();  // never a menu that stops the game without being seen
    return;
  }
  if (managerIntro) managerIntro->Back();
}
