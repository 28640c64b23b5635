#pragma once
#include "engine/core/component.h"

class CrosshairWithHandIcon;
class Inventory;
class ManagerIntro;

// Escape on a desktop and the back button on a phone: each press leaves what is open, innermost
// first: a house ad over everything, then the settings' keys and the settings; in a level, an item shown close up, then the map view, then the pause menu,
// which the same key opens when nothing is open and the menu can be seen (not for a dead player,
// nor through the level's opening, when the HUD that holds it is hidden). In the
// intro it steps back through the menus towards the title.
class BackKey : public eng::Component {
 public:
  // Tunable; whichever the scene has. Without a crosshair named, the scene's own is used.
  eng::Ref<CrosshairWithHandIcon> crosshair;
  eng::Ref<Inventory> inventory;
  eng::Ref<ManagerIntro> managerIntro;

  void Back();

 protected:
  void onFrame() override;
};
