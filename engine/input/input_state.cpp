/*
 * Builds one frame's view of touches, mouse, keys and pad from a list of events. Each frame first
 * clears what lasted a single frame, then applies the events held over from the last frame, then
 * the new ones. An event that would hide a touch phase from the game is refused and held over,
 * along with that finger's later events. Held keys, buttons and stick positions carry over until
 * an event changes them or the window loses focus or is minimised.
 */
#include "engine/input/input_state.h"

#include <algorithm>

namespace eng {
namespace {
using Kind = InputEvent::Kind;

bool isTouchKind(Kind k) {
  return k == Kind::TouchDown || k == Kind::TouchMove || k == Kind::TouchUp || k == Kind::TouchCancel;
}
// Such a touch stays in the list until the next frame begins, so the game can see how it finished.
bool gone(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; }
}  // namespace

InputState::InputState(Vec2 screenSize) : screenSize_(screenSize) {}

// The pointer goes into touches_, so it must not be kept past the next beginFrame, which adds and
// erases touches.
const Touch* InputState::findTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

Touch* InputState::touchOf(int finger) {
  return const_cast<Touch*>(static_cast<const InputState*>(this)->findTouch(finger));
}

// A finger that lifted this frame still counts, as its touch is still listed.
bool InputState::realTouchPresent() const {
  return std::any_of(touches_.begin(), touches_.end(),
                     [](const Touch& t) { return t.fingerId != kMouseFinger; });
}

// A bound key and its arrow held together count once, and opposite directions cancel to 0.
float InputState::horizontalKeyAxis() const {
  float v = 0;
  if (keyHeld(bindings[KeyBindings::Right]) || keyHeld(Key::Right)) v += 1;
  if (keyHeld(bindings[KeyBindings::Left]) || keyHeld(Key::Left)) v -= 1;
  return v;
}

float InputState::verticalKeyAxis() const {
  float v = 0;
  if (keyHeld(bindings[KeyBindings::Forward]) || keyHeld(Key::Up)) v += 1;
  if (keyHeld(bindings[KeyBindings::Back]) || keyHeld(Key::Down)) v -= 1;
  return v;
}

Vec2 InputState::stick(PadAxis x, PadAxis y) const {
  // A stick at rest is never quite in the middle.
  constexpr float kDeadZone = 0.2f;
  const Vec2 v(padAxes_[static_cast<size_t>(x)], padAxes_[static_cast<size_t>(y)]);
  const float length = glm::length(v);
  if (length <= kDeadZone) return Vec2(0);
  // Rescaled so that movement starts from 0 at the edge of the dead zone instead of jumping to
  // 0.2. A push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. A corner push of (1, 1) has length 1.41 and
  // is capped at length 1.
  return v / length * std::min((length - kDeadZone) / (1 - kDeadZone), 1.f);
}

Key InputState::keyThatWentDown() const {
  // Starts past Unknown and goes in enum order, not in order of pressing: A and Space in the same
  // frame give A.
  for (size_t i = 1; i < keyDown_.size(); ++i)
    if (keyDown_[i]) return static_cast<Key>(i);
  return Key::Unknown;
}

void InputState::endPreviousFrame() {
  // Finished touches go first, or the loop below would turn them back into resting ones.
  std::erase_if(touches_, gone);
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  keyDown_.fill(false);
  keyUp_.fill(false);
  padDown_.fill(false);
  buttonDown_.fill(false);
  buttonUp_.fill(false);
  mouseDelta_ = {0, 0};
  mouseWheel_ = {0, 0};
  appEvents_.clear();
  quitRequested_ = false;
}

bool InputState::isTap(const Touch& touch) const {
  // On a screen 2160 high, 30 pixels of travel are 15 reference pixels and still a tap; 40 are 20
  // and no longer one.
  return touch.phase == TouchPhase::Ended && now_ - touch.startTime <= kTapSeconds &&
         referencePixels(touch.farthest) < kTapTravel;
}

void InputState::beginFrame(const InputEvents& events, double realTime) {
  // Set before any event is applied, because a new touch takes it as its start time.
  now_ = realTime;
  endPreviousFrame();
  std::vector<InputEvent>& pending = pending_;
  pending.clear();
  // Leaves deferred_ empty to collect this frame's refusals, with the older events ahead of the
  // new ones.
  pending.swap(deferred_);
  pending.insert(pending.end(), events.begin(), events.end());
  // Once one event of a finger waits for the next frame, its later events wait too, so that
  // they keep their order.
  std::vector<int>& waitingFingers = waitingFingers_;
  waitingFingers.clear();
  auto fingerOf = [](const InputEvent& e) {
    if (isTouchKind(e.kind)) return e.finger;
    bool mouse = e.kind == Kind::MouseDown || e.kind == Kind::MouseUp || e.kind == Kind::MouseMove;
    return mouse ? kMouseFinger : -1;
  };
  for (const InputEvent& e : pending) {
    int finger = fingerOf(e);
    bool waiting = finger != -1 && std::find(waitingFingers.begin(), waitingFingers.end(), finger) !=
                                       waitingFingers.end();
    // Down, up, down of one finger in a single frame takes three: the first down shows now, the up
    // in the next frame, and the second down in the one after.
    if (waiting || !apply(e)) {
      deferred_.push_back(e);
      if (finger != -1 && !waiting) waitingFingers.push_back(finger);
    }
  }
}

bool InputState::applyTouch(Kind kind, int finger, Vec2 position) {
  Touch* t = touchOf(finger);
  switch (kind) {
    case Kind::TouchDown:
      // A second down for a finger that is still down is consumed without effect.
      if (t) return !gone(*t);  // a finger that lifted this frame comes back next frame
      touches_.push_back({finger, position, {0, 0}, position, now_, 0, TouchPhase::Began});
      return true;
    case Kind::TouchMove:
      if (!t) return true;
      if (gone(*t)) return false;
      if (position != t->position) {
        t->deltaPosition += position - t->position;
        t->position = position;
        t->farthest = std::max(t->farthest, glm::length(position - t->startPosition));
        // A touch that moves in its first frame stays Began, so its start is not missed; the
        // movement still shows in deltaPosition.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      return true;
    case Kind::TouchUp:
    case Kind::TouchCancel:
      // The lift of an unknown finger is consumed, not held over, since waiting would never give
      // it a touch to end.
      if (!t || gone(*t)) return true;
      if (t->phase == TouchPhase::Began) return false;  // the lift shows next frame
      if (kind == Kind::TouchUp) {
        t->deltaPosition += position - t->position;
        t->position = position;
        t->farthest = std::max(t->farthest, glm::length(position - t->startPosition));
        t->phase = TouchPhase::Ended;
      } else {
        t->phase = TouchPhase::Cancelled;
      }
      return true;
    default:
      return true;
  }
}

bool InputState::applyMouseButton(const InputEvent& e, bool down) {
  if (!validButton(e.button)) return true;
  Vec2 position = toScreen(e.position);
  if (e.button == 0) {
    // The finger part comes before any button state changes, so a refused event leaves nothing
    // half done and can be applied again whole.
    if (down && mouseActsAsFinger_ && !mouseFingerDown_ && !realTouchPresent()) {
      if (!applyTouch(Kind::TouchDown, kMouseFinger, position)) return false;
      mouseFingerDown_ = true;
    } else if (!down && mouseFingerDown_) {
      // Goes by mouseFingerDown_ and not by the setting, so a press still ends its touch if the
      // setting is switched off meanwhile.
      if (!applyTouch(Kind::TouchUp, kMouseFinger, position)) return false;
      mouseFingerDown_ = false;
    }
  }
  mousePresent_ = true;
  mousePosition_ = position;
  size_t b = static_cast<size_t>(e.button);
  if (down && !buttonHeld_[b]) {
    buttonHeld_[b] = buttonDown_[b] = true;
  } else if (!down && buttonHeld_[b]) {
    buttonHeld_[b] = false;
    buttonUp_[b] = true;
  }
  return true;
}

// Key and button releases may never be reported once the window has lost focus, so everything held
// is let go here. Keys and mouse buttons show as going up, and touches are cancelled, which keeps
// them from counting as taps.
void InputState::releaseEverything() {
  padHeld_.fill(false);
  padAxes_.fill(0);
  for (size_t k = 0; k < keyHeld_.size(); ++k)
    if (keyHeld_[k]) {
      keyHeld_[k] = false;
      keyUp_[k] = true;
    }
  for (size_t b = 0; b < buttonHeld_.size(); ++b)
    if (buttonHeld_[b]) {
      buttonHeld_[b] = false;
      buttonUp_[b] = true;
    }
  for (Touch& t : touches_)
    if (!gone(t)) t.phase = TouchPhase::Cancelled;
  mouseFingerDown_ = false;
  // Otherwise a held-over TouchDown would start a new touch in the next frame.
  std::erase_if(deferred_, [](const InputEvent& e) { return isTouchKind(e.kind); });
}

bool InputState::apply(const InputEvent& e) {
  switch (e.kind) {
    case Kind::TouchDown:
    case Kind::TouchMove:
    case Kind::TouchUp:
    case Kind::TouchCancel:
      return applyTouch(e.kind, e.finger, toScreen(e.position));
    case Kind::MouseDown:
      return applyMouseButton(e, true);
    case Kind::MouseUp:
      return applyMouseButton(e, false);
    case Kind::MouseMove: {
      Vec2 position = toScreen(e.position);
      if (mouseFingerDown_ && !applyTouch(Kind::TouchMove, kMouseFinger, position)) return false;
      mousePresent_ = true;
      mousePosition_ = position;
      // Window motion has y down; the state has y up.
      mouseDelta_ += Vec2{e.delta.x, -e.delta.y};
      return true;
    }
    case Kind::MouseWheel:
      mouseWheel_ += e.delta;
      return true;
    case Kind::KeyDown:
    case Kind::KeyUp: {
      if (e.key == Key::Unknown || e.key >= Key::Count) return true;
      size_t k = index(e.key);
      // Repeated downs of a held key are ignored, so keyDown_ marks only the first. A press and
      // release within one frame sets both keyDown_ and keyUp_.
      if (e.kind == Kind::KeyDown && !keyHeld_[k]) {
        keyHeld_[k] = keyDown_[k] = true;
      } else if (e.kind == Kind::KeyUp && keyHeld_[k]) {
        keyHeld_[k] = false;
        keyUp_[k] = true;
      }
      return true;
    }
    case Kind::PadButtonDown:
    case Kind::PadButtonUp: {
      const auto b = static_cast<size_t>(e.padButton);
      if (b >= padHeld_.size()) return true;
      if (e.kind == Kind::PadButtonDown && !padHeld_[b]) padHeld_[b] = padDown_[b] = true;
      else if (e.kind == Kind::PadButtonUp) padHeld_[b] = false;
      return true;
    }
    case Kind::PadAxisMoved: {
      const auto a = static_cast<size_t>(e.padAxis);
      if (a < padAxes_.size()) padAxes_[a] = std::clamp(e.axisValue, -1.f, 1.f);
      return true;
    }
    case Kind::Resized:
      // Takes effect at once: later positions in the same frame are flipped with the new height.
      screenSize_ = e.position;
      break;
    case Kind::FocusLost:
    case Kind::Minimised:
      releaseEverything();
      break;
    case Kind::Quit:
      quitRequested_ = true;
      break;
    case Kind::FocusGained:
    case Kind::Restored:
      break;
  }
  // Only window notifications get here; device events have returned above.
  appEvents_.push_back(e.kind);
  return true;
}

}  // namespace eng
