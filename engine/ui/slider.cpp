/*
 * Pointer presses and drags become a fraction along the track, then a value in the range, and that
 * value moves the fill and handle through their anchors. Setter calls and pointer input alike end
 * in set(), which alone stores the value and calls the listeners.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace eng {

float UiSlider::constrain(float v) const {
  // Ordering the bounds first lets minValue be the larger one, as std::clamp needs low before
  // high.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

void UiSlider::set(float v, bool notify) {
  v = constrain(v);
  if (v == value()) {
    value_ = v;
    return;
  }
  value_ = v;
  placeVisuals();
  if (!notify) return;
  // Calling from a copy lets a listener add or remove entries in onValueChanged without upsetting
  // this loop.
  std::vector<std::function<void(float)>> listeners = onValueChanged;
  for (auto& f : listeners)
    if (f) f(value_);
}

void UiSlider::setValue(float v) { set(v, true); }
void UiSlider::setValueWithoutNotify(float v) { set(v, false); }

float UiSlider::normalizedValue() const {
  if (std::abs(maxValue - minValue) < 1e-12f) return 0;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void UiSlider::placeVisuals() {
  float t = normalizedValue();
  int axis = horizontal() ? 0 : 1;
  if (fillRect) {
    Vec2 lo{0, 0}, hi{1, 1};
    // At t = 0.25 a reversed fill spans 0.75 to 1, a plain one 0 to 0.25.
    if (reversed()) lo[axis] = 1 - t;
    else hi[axis] = t;
    fillRect->setAnchors(lo, hi);
  }
  if (handleRect) {
    Vec2 lo{0, 0}, hi{1, 1};
    lo[axis] = hi[axis] = reversed() ? 1 - t : t;
    handleRect->setAnchors(lo, hi);
  }
}

void UiSlider::followPointer(Vec2 screenPoint) {
  // The handle moves inside its parent; without a handle the fill's parent is the track.
  UiElement* track = handleRect && handleRect->parent()   ? handleRect->parent()
                     : fillRect && fillRect->parent()     ? fillRect->parent()
                                                          : element();
  if (!track) return;
  std::optional<Vec2> local = track->placement().toScreen.invert(screenPoint);
  if (!local) return;
  const UiRect& r = track->placement().rect;
  int axis = horizontal() ? 0 : 1;
  // A track without length would make the division below meaningless.
  if (r.size[axis] <= 0) return;
  float t = std::clamp(((*local)[axis] - r.min[axis]) / r.size[axis], 0.f, 1.f);
  setNormalizedValue(reversed() ? 1 - t : t);
}

void UiSlider::pointerDown(const UiPointerEvent& e) {
  UiSelectable::pointerDown(e);
  followPointer(e.position);
}

void UiSlider::drag(const UiPointerEvent& e) { followPointer(e.position); }

}  // namespace eng
