#pragma once
#include "engine/core/math.h"
#include "engine/ui/control.h"
#include "engine/ui/graphic.h"

namespace eng {

template <class R>
class RecordBuilder;

// The shades a control lays over its graphic in each state. In a scene file an object of the
// fields below, each optional: {"pressed": "#808080", "fadeDuration": 0.2}.
struct UiColorBlock {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color selected{0.96f, 0.96f, 0.96f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds of real time
  static void describe(RecordBuilder<UiColorBlock>& r);
};

// A control that shows its state (normal, highlighted under the mouse, pressed, selected after a
// press, disabled) by tinting a graphic, by default the one on its own element.
class UiSelectable : public UiControl {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  UiColorBlock colors;
  UiGraphic* targetGraphic = nullptr;

  State state() const;
  bool isPressed() const { return presses_ > 0; }

  void update(float unscaledDt) override;
  void pointerEnter() override { hovered_ = true; }
  void pointerExit() override { hovered_ = false; }
  void pointerDown(const UiPointerEvent&) override { ++presses_; }
  void pointerUp(const UiPointerEvent&) override { presses_ = presses_ > 0 ? presses_ - 1 : 0; }
  void select() override { selected_ = true; }
  void deselect() override { selected_ = false; }

 private:
  UiGraphic* target() const;
  Color tintFor(State s) const;

  int presses_ = 0;
  bool hovered_ = false;
  bool selected_ = false;
  bool started_ = false;
  Color fadeFrom_, fadeTo_;
  float fadeTime_ = 0;
};

}  // namespace eng
