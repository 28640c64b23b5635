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
  UiElement* fillRect = nullptr;
  UiElement* handleRect = nullptr;
  std::vector<std::function<void(float)>> onValueChanged;

  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  // Each of these keeps the value inside the range and tells the listeners when it changes.
  void setValue(float v);
  void setRange(float min, float max);
  void setWholeNumbers(bool whole);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * t); }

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

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
};

}  // namespace eng
