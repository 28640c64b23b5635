#pragma once
#include <functional>
#include <vector>

#include "engine/ui/selectable.h"

namespace eng {

// A value between a minimum and a maximum, set by dragging along the slider. The fill element
// is stretched from the start to the value and the handle placed at it, through their anchors.
class UiSlider : public UiSelectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UiElement* fillRect = nullptr;
  UiElement* handleRect = nullptr;
  std::vector<std::function<void(float)>> onValueChanged;

  // Always inside the range as it is now, and whole when whole numbers are asked for.
  float value() const { return constrain(value_); }
  // Tells the listeners when the value (kept inside the range) changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

  void refresh() override { placeVisuals(); }
  void pointerDown(const UiPointerEvent& e) override;
  void drag(const UiPointerEvent& e) override;

 private:
  float constrain(float v) const;
  void set(float v, bool notify);
  void placeVisuals();
  void followPointer(Vec2 screenPoint);
  bool horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float value_ = 0;
};

}  // namespace eng
