/*
 * Blends the given colour a fifth toward white or black: a 0.5 channel becomes 0.6 highlighted and
 * 0.4 pressed.
 */
#include "ui/menus/ButtonColors.h"

#include "engine/ui/components/button.h"

using namespace eng;

void SetButtonColor(Button* button, const Color& color) {
  if (!button) return;
  button->colors.normal = color;
  button->colors.highlighted = Color::lerp(color, Color(1, 1, 1, 1), 0.2f);
  button->colors.pressed = Color::lerp(color, Color(0, 0, 0, 1), 0.2f);
  button->colors.selected = color;
}
