/*
 * Each update picks one state from the press count and the hover and selection flags, and moves
 * the graphic's stateTint towards that state's colour. The input callbacks change only the count
 * and flags, so their effect shows at the next update.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

namespace eng {

UiSelectable::State UiSelectable::state() const {
  // The order of the tests is the priority: a pressed control under the mouse is Pressed, not
  // Highlighted.
  if (!isInteractable()) return State::Disabled;
  if (presses_ > 0) return State::Pressed;
  if (hovered_) return State::Highlighted;
  if (selected_) return State::Selected;
  return State::Normal;
}

UiGraphic* UiSelectable::target() const {
  if (targetGraphic) return targetGraphic;
  return element() ? element()->graphic() : nullptr;
}

Color UiSelectable::tintFor(State s) const {
  Color c;
  switch (s) {
    case State::Normal: c = colors.normal; break;
    case State::Highlighted: c = colors.highlighted; break;
    case State::Pressed: c = colors.pressed; break;
    case State::Selected: c = colors.selected; break;
    case State::Disabled: c = colors.disabled; break;
  }
  float m = colors.colorMultiplier;
  return {std::min(c.r * m, 1.f), std::min(c.g * m, 1.f), std::min(c.b * m, 1.f), std::min(c.a * m, 1.f)};
}

void UiSelectable::update(float unscaledDt) {
  UiGraphic* g = target();
  if (!g) return;
  Color goal = tintFor(state());
  if (!started_) {
    started_ = true;
    fadeFrom_ = fadeTo_ = goal;
    fadeTime_ = colors.fadeDuration;
  } else if (!(goal == fadeTo_)) {
    // Starting from the tint now on show keeps a change in mid-fade from jumping.
    fadeFrom_ = g->stateTint;
    fadeTo_ = goal;
    fadeTime_ = 0;
  }
  fadeTime_ += unscaledDt;
  float t = colors.fadeDuration > 0 ? std::clamp(fadeTime_ / colors.fadeDuration, 0.f, 1.f) : 1.f;
  g->stateTint = Color::lerp(fadeFrom_, fadeTo_, t);
}

}  // namespace eng
