/*
 * Offers the group's settings as scene fields; they live in the inherited UiCanvasGroup, which the
 * layout pass reads through the element.
 */
#include "engine/ui/components/canvas_group.h"

#include "engine/ui/components/registry_helpers.h"

namespace eng {

ENG_COMPONENT(CanvasGroup) {
  t.field("alpha", inherited<CanvasGroup>(&UiCanvasGroup::alpha));
  t.field("interactable", inherited<CanvasGroup>(&UiCanvasGroup::interactable));
  t.field("blocksRaycasts", inherited<CanvasGroup>(&UiCanvasGroup::blocksRaycasts));
  t.field("ignoreParentGroups", inherited<CanvasGroup>(&UiCanvasGroup::ignoreParentGroups));
}

}  // namespace eng
