/*
 * Follows each finger from touch to release and passes its events to the control it first landed
 * on, wherever it moves later. `process` gathers the controls of the given canvases, handles the
 * touches, forgets fingers that are gone, sets the hover and then updates the controls. Presses,
 * selection and hover outlast the frame as pointer and serial pairs, and go through `live` before
 * they are used.
 */
#include "engine/ui/pointer_dispatch.h"

#include <algorithm>

namespace eng {

UiControl* UiPointerDispatch::live(const Handle& h) const {
  if (!h.control) return nullptr;
  // Finding the pointer in this frame's list comes before any use of it, and the serial tells a
  // new control at a reused address from the old one.
  for (UiControl* c : liveControls_)
    if (c == h.control && c->serial() == h.serial) return c;
  return nullptr;
}

UiElement* UiPointerDispatch::hit(const std::vector<UiCanvas*>& canvases, Vec2 point) const {
  // The canvases come top-most first, so the first hit is the one in front.
  for (UiCanvas* c : canvases)
    if (UiElement* e = c->hitTest(point)) return e;
  return nullptr;
}

void UiPointerDispatch::cancelHidden(const Touch& t, Press& p) {
  if (!p.target.control || live(p.target)) return;
  // A control that still exists but has left the canvases' lists is told that its press is over; a
  // destroyed one is just forgotten.
  if (UiControl::exists(p.target.control, p.target.serial))
    p.target.control->pointerCancel({t.fingerId, t.position, t.deltaPosition, t.startPosition});
  p.target = {};
}

void UiPointerDispatch::setSelected(UiControl* c) {
  UiControl* old = live(selected_);
  if (old == c) return;
  if (old) old->deselect();
  // Stored before `select` runs, so the new selection is already in place during that call.
  selected_ = {c, c ? c->serial() : 0};
  if (c) c->select();
}

void UiPointerDispatch::setHovered(UiControl* c) {
  UiControl* old = live(hovered_);
  if (old == c) return;
  if (old) old->pointerExit();
  hovered_ = {c, c ? c->serial() : 0};
  if (c) c->pointerEnter();
}

void UiPointerDispatch::process(const InputState& input, const std::vector<UiCanvas*>& canvases,
                                float unscaledDt) {
  liveControls_.clear();
  for (UiCanvas* c : canvases)
    liveControls_.insert(liveControls_.end(), c->controls().begin(), c->controls().end());

  for (const Touch& t : input.touches()) {
    UiPointerEvent ev{t.fingerId, t.position, t.deltaPosition, t.startPosition};
    auto press = std::find_if(presses_.begin(), presses_.end(),
                              [&](const Press& p) { return p.finger == t.fingerId; });
    if (t.phase == TouchPhase::Began) {
      // A finger id can return while its old press is still held, and each finger may have only
      // one.
      if (press != presses_.end()) presses_.erase(press);
      UiElement* e = hit(canvases, t.position);
      UiControl* c = controlFor(e);
      if (c && !c->isInteractable()) c = nullptr;
      const UiControl* under = controlFor(e);
      // A disabled control gets no events, yet its press still counts as on the interface. One
      // with `letsTapsThrough` is the reverse: it gets the events, but `pressedOnUi` answers
      // false.
      presses_.push_back({t.fingerId, {c, c ? c->serial() : 0}, e, e != nullptr && !(under && under->letsTapsThrough)});
      setSelected(c);
      if (c) c->pointerDown(ev);
      continue;
    }
    if (press == presses_.end() || press->released) continue;
    cancelHidden(t, *press);
    UiControl* c = live(press->target);
    switch (t.phase) {
      case TouchPhase::Moved:
        if (c) c->drag(ev);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Cancelled: {
        press->released = true;
        if (!press->target.control && t.phase == TouchPhase::Ended && press->element && onTap) {
          if (UiElement* now = hit(canvases, t.position); now == press->element) onTap(*now);
        }
        if (!c) break;
        c->pointerUp(ev);
        // Looked up after `pointerUp`, so a click needs the finger to be over the same control
        // once that call has run.
        bool over = controlFor(hit(canvases, t.position)) == c;
        if (t.phase == TouchPhase::Ended && over && c->isInteractable()) c->click(ev);
        break;
      }
      default:
        break;
    }
  }
  // A press is kept for the frame its finger lifts, so that the finger still counts as on the
  // interface then.
  std::erase_if(presses_, [&](const Press& p) { return !input.findTouch(p.finger); });

  // While fingers are down the mouse hovers only if it is one of them.
  bool mouseHovers = input.mousePresent() && (input.touchCount() == 0 ||
                                              input.findTouch(InputState::kMouseFinger));
  setHovered(mouseHovers ? controlFor(hit(canvases, input.mousePosition())) : nullptr);

  for (UiControl* c : liveControls_) c->update(unscaledDt);
}

bool UiPointerDispatch::pressedOnUi(int fingerId) const {
  for (const Press& p : presses_)
    if (p.finger == fingerId) return p.onUi;
  return false;
}

UiControl* UiPointerDispatch::pressedControl(int fingerId) const {
  // A lifted finger no longer holds its control, though `pressedOnUi` still counts it for that
  // frame.
  for (const Press& p : presses_)
    if (p.finger == fingerId && !p.released) return live(p.target);
  return nullptr;
}

}  // namespace eng
