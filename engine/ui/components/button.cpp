/*
 * Connects a button to its scene bindings through one listener, which reads them at click time and
 * so may be added before they are loaded.
 */
#include "engine/ui/components/button.h"

#include "engine/ui/components/image.h"
#include "engine/ui/components/registry_helpers.h"

namespace eng {

Button::Button() {
  onClick.push_back([this] {
    // Loops over a copy, as an operation may change the bindings.
    for (const OperationBinding& b : std::vector<OperationBinding>(onClickBindings)) b.invoke();
  });
}

void Button::refresh() { targetGraphic = target.get(); }

ENG_COMPONENT(Button) {
  t.field("interactable", inherited<Button>(&UiControl::interactable));
  t.field("colors", inherited<Button>(&UiSelectable::colors));
  t.field("targetGraphic", &Button::target);
  t.field("onClick", &Button::onClickBindings);
  t.field("back", inherited<Button>(&UiButton::back));
}

}  // namespace eng
