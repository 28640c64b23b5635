/*
 * Deals the player a single blow in the frame K goes down, if the scene has a game manager.
 */
#include "app/developer_keys.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/ManagerGame.h"

void DeveloperKeys::onFrame() {
  if (!world().service<eng::Input>().keyWentDown(eng::Key::K)) return;
  if (auto* manager = world().findComponent<ManagerGame>()) manager->Damage(30);
}
