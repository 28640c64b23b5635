/*
 * Feeds the joystick its scene-bound rectangles and carries its background's visibility over to
 * the scene object.
 */
#include "engine/ui/components/floating_joystick.h"

#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/registry_helpers.h"

namespace eng {

void FloatingJoystick::refresh() {
  background = backgroundRect.get();
  handle = handleRect.get();
  // Comes last so that the base works with the rectangles just resolved.
  UiFloatingJoystick::refresh();
}

void FloatingJoystick::showBackground(bool shown) {
  UiFloatingJoystick::showBackground(shown);  // this frame's layout sees it at once
  // The object must change too, because RectTransform::refreshFromOwner copies activeSelf back
  // over the element's flag.
  if (RectTransform* b = backgroundRect.get(); b && b->object().activeSelf() != shown)
    b->object().setActive(shown);
}

ENG_COMPONENT(FloatingJoystick) {
  t.field("background", &FloatingJoystick::backgroundRect);
  t.field("handle", &FloatingJoystick::handleRect);
  t.field("handleRange", inherited<FloatingJoystick>(&UiFloatingJoystick::handleRange));
  t.field("deadZone", inherited<FloatingJoystick>(&UiFloatingJoystick::deadZone));
}

}  // namespace eng
