/*
 * Moves a controller's focus over the buttons and sliders that a pointer could reach, and presses
 * or adjusts the focused one. `update` first drops a focus that is no longer valid, then turns the
 * D-pad or stick into one direction, which changes a slider or goes to `move`, and last handles A
 * and B. The reachable controls are collected anew for each move or B press, so only the focused
 * pointer and its serial last between frames. `draw` frames whatever `focused` still confirms.
 */
#include "engine/ui/pad_focus.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"

namespace eng {
namespace {

constexpr float kStickThreshold = 0.6f;
constexpr float kFirstRepeat = 0.45f, kRepeat = 0.2f;  // seconds, a held stick's pace

Vec2 centre(const UiElement& e) {
  const auto c = e.screenCorners();
  return (c[0] + c[1] + c[2] + c[3]) / 4.f;
}

// Whether a pointer at the control's centre would reach it: it is shown, and nothing lies over it.
bool reachable(UiSystem& system, UiControl& control) {
  UiElement* e = control.element();
  if (!e || !e->placement().shown || !control.isInteractable()) return false;
  // The hit may be a child of the control, such as its label, so the parents are searched as well.
  for (UiElement* hit = system.hitTest(centre(*e)); hit; hit = hit->parent())
    if (hit == e) return true;
  return false;
}

// Every button and slider a pointer could reach now, in the order the interface draws them.
std::vector<UiControl*> reachableControls(UiSystem& system) {
  std::vector<UiControl*> out;
  std::function<void(UiElement&)> walk = [&](UiElement& e) {
    // An inactive element takes everything under it out of the walk.
    if (!e.active) return;
    if (UiControl* c = e.control(); c && (dynamic_cast<UiButton*>(c) || dynamic_cast<UiSlider*>(c)) && reachable(system, *c))
      out.push_back(c);
    for (UiElement* child : e.children()) walk(*child);
  };
  for (UiCanvas* canvas : system.canvases()) walk(canvas->root());
  return out;
}

Vec2 padDirection(const InputState& input) {
  // Only the frame in which a button goes down counts, so a held D-pad moves once. If several go
  // down together, the first in this order wins.
  if (input.padWentDown(PadButton::DPadUp)) return {0, 1};
  if (input.padWentDown(PadButton::DPadDown)) return {0, -1};
  if (input.padWentDown(PadButton::DPadLeft)) return {-1, 0};
  if (input.padWentDown(PadButton::DPadRight)) return {1, 0};
  return {0, 0};
}

Vec2 stickDirection(const InputState& input) {
  const Vec2 s = input.leftStick();
  // The longer axis decides, and a tie goes to vertical: (0.8, 0.7) reads as right, while (0.5,
  // 0.5) is under the threshold and reads as none.
  if (std::max(std::abs(s.x), std::abs(s.y)) < kStickThreshold) return {0, 0};
  return std::abs(s.x) > std::abs(s.y) ? Vec2(s.x > 0 ? 1.f : -1.f, 0) : Vec2(0, s.y > 0 ? 1.f : -1.f);
}

}  // namespace

// The pointer is checked together with its serial before use, since the control may have been
// destroyed since the last frame.
UiControl* UiPadFocus::focused() const { return UiControl::exists(focused_, serial_) ? focused_ : nullptr; }

void UiPadFocus::update(UiSystem& system, const InputState& input, float unscaledDt) {
  if (!enabled || !input.touches().empty()) {
    focused_ = nullptr;
    return;
  }
  if (UiControl* f = focused(); f && !reachable(system, *f)) focused_ = nullptr;

  Vec2 direction = padDirection(input);
  const Vec2 stick = stickDirection(input);
  if (stick != Vec2(0, 0)) {
    // A new direction acts at once and a held one repeats: moves come at about 0, 0.45, 0.65 and
    // 0.85 seconds.
    repeatIn_ -= unscaledDt;
    if (stick != heldDirection_) {
      direction = stick;
      repeatIn_ = kFirstRepeat;
    } else if (repeatIn_ <= 0) {
      direction = stick;
      repeatIn_ = kRepeat;
    }
  }
  // A centred stick stores zero here, so the next push counts as new and doesn't wait for the
  // repeat.
  heldDirection_ = stick;

  if (direction != Vec2(0, 0)) {
    auto* slider = dynamic_cast<UiSlider*>(focused());
    if (slider && direction.y == 0) {
      // Twenty steps cross the range: 0.05 each for a slider from 0 to 1. Up and down aren't taken
      // by the slider, so they can still leave it.
      const float step = slider->wholeNumbers ? 1.f : (slider->maxValue - slider->minValue) / 20;
      slider->setValue(slider->value() + direction.x * step);
    } else {
      move(system, direction);
    }
  }
  if (input.padWentDown(PadButton::A))
    if (auto* button = dynamic_cast<UiButton*>(focused())) button->press();
  if (input.padWentDown(PadButton::B)) {
    // The back button of the panel on top: the last reachable one the interface draws.
    UiButton* back = nullptr;
    for (UiControl* c : reachableControls(system))
      if (auto* b = dynamic_cast<UiButton*>(c); b && b->back) back = b;
    if (back) back->press();
  }
}

void UiPadFocus::move(UiSystem& system, Vec2 direction) {
  const std::vector<UiControl*> controls = reachableControls(system);
  if (controls.empty()) return;
  UiControl* from = focused();
  if (!from) {
    // The first move shows the focus on the top-left control of what is on screen.
    UiControl* first = controls.front();
    for (UiControl* c : controls) {
      const Vec2 a = centre(*c->element()), b = centre(*first->element());
      // Heights within 1 pixel count as one row, in which the leftmost wins; y grows upwards here.
      if (a.y > b.y + 1 || (std::abs(a.y - b.y) <= 1 && a.x < b.x)) first = c;
    }
    focused_ = first;
    serial_ = first->serial();
    return;
  }
  const Vec2 here = centre(*from->element());
  UiControl* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (UiControl* c : controls) {
    if (c == from) continue;
    const Vec2 d = centre(*c->element()) - here;
    const float along = d.x * direction.x + d.y * direction.y;
    // Controls behind, level with, or at most 1 pixel ahead of the focus are no candidates.
    if (along <= 1) continue;
    // The sideways distance. Moving right, a control at (100, 0) scores 100 and one at (60, 30)
    // scores 60 + 60 = 120, so the farther one straight ahead wins.
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    // Straight ahead first: a control off to the side counts as twice as far.
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  // With nothing ahead the focus stays; it doesn't wrap round.
  if (best) {
    focused_ = best;
    serial_ = best->serial();
  }
}

void UiPadFocus::draw(UiDrawList& list) const {
  UiControl* f = focused();
  if (!f || !f->element()) return;
  const auto c = f->element()->screenCorners();
  // The upright box round all four corners, so a turned control is framed too.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // The frame's thickness grows with the screen: 4.5 pixels at a height of 1080, and never under
  // 3.
  const float h = static_cast<float>(list.screenHeight), w = std::max(3.f, h / 240);
  // Four bars round the control, drawn over everything; the list's corners are y down.
  auto bar = [&](float left, float bottom, float right, float top) {
    UiQuad q;
    q.corners[0] = {left, h - top};
    q.corners[1] = {right, h - top};
    q.corners[2] = {right, h - bottom};
    q.corners[3] = {left, h - bottom};
    q.color = Color(1, 0.85f, 0.55f, 1);
    list.quads.push_back(q);
  };
  // The top and bottom bars run past the sides by one thickness to fill the frame's corners; the
  // side bars fit between them without overlap.
  bar(x0 - w, y1, x1 + w, y1 + w);
  bar(x0 - w, y0 - w, x1 + w, y0);
  bar(x0 - w, y0, x0, y1);
  bar(x1, y0, x1 + w, y1);
}

}  // namespace eng
