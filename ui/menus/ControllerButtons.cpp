/*
 * Polls the pad each frame, handing it the interface's focus while the time scale is zero or
 * below, and turns Y into at most one button press.
 */
#include "ui/menus/ControllerButtons.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/button.h"
#include "engine/ui/ui_service.h"

using namespace eng;

ENG_COMPONENT(ControllerButtons) { t.field("inventoryButtons", &ControllerButtons::inventoryButtons); }

void ControllerButtons::onFrame() {
  world().service<UiService>().padFocus().enabled = world().time().timeScale() <= 0;
  if (!world().service<Input>().padWentDown(PadButton::Y)) return;
  for (const Ref<Button>& button : inventoryButtons)
    if (button && button->object().activeInHierarchy() && button->interactable) {
      button->press();
      // Stop here: the press may show another listed button, which the same Y would then press
      // too.
      return;
    }
}
