#include "ui/menus/ControllerButtons.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/button.h"

using namespace eng;

ENG_COMPONENT(ControllerButtons) { t.field("inventoryButtons", &ControllerButtons::inventoryButtons); }

void ControllerButtons::onFrame() {
  if (!world().service<Input>().padWentDown(PadButton::Y)) return;
  for (const Ref<Button>& button : inventoryButtons)
    if (button && button->object().activeInHierarchy() && button->interactable) {
      button->press();
      return;
    }
}
