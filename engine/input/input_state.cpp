#include "engine/input/input_state.h"

#include <algorithm>

namespace eng {
namespace {
using Kind = InputEvent::Kind;

bool isTouchKind(Kind k) {
  return k == Kind::TouchDown || k == Kind::TouchMove || k == Kind::TouchUp || k == Kind::TouchCancel;
}
bool gone(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; }
}  // namespace

InputState::InputState(Vec2 screenSize) : screenSize_(screenSize) {}

const Touch* InputState::findTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

Touch* InputState::touchOf(int finger) {
  return const_cast<Touch*>(static_cast<const InputState*>(this)->findTouch(finger));
}

bool InputState::realTouchPresent() const {
  return std::any_of(touches_.begin(), touches_.end(),
                     [](const Touch& t) { return t.fingerId != kMouseFinger; });
}

float InputState::horizontalKeyAxis() const {
  float v = 0;
  if (keyHeld(bindings_.key(Action::WalkRight)) || keyHeld(Key::Right)) v += 1;
  if (keyHeld(bindings_.key(Action::WalkLeft)) || keyHeld(Key::Left)) v -= 1;
  return v;
}

float InputState::verticalKeyAxis() const {
  float v = 0;
  if (keyHeld(bindings_.key(Action::WalkForward)) || keyHeld(Key::Up)) v += 1;
  if (keyHeld(bindings_.key(Action::WalkBack)) || keyHeld(Key::Down)) v -= 1;
  return v;
}

Vec2 InputState::walkAxes() const {
  Vec2 keys(horizontalKeyAxis(), verticalKeyAxis());
  // The pad's d-pad walks as keys do.
  if (padButtonHeld(bindings_.button(Action::WalkRight))) keys.x += 1;
  if (padButtonHeld(bindings_.button(Action::WalkLeft))) keys.x -= 1;
  if (padButtonHeld(bindings_.button(Action::WalkForward))) keys.y += 1;
  if (padButtonHeld(bindings_.button(Action::WalkBack))) keys.y -= 1;
  keys = glm::clamp(keys, Vec2(-1), Vec2(1));
  const float length = glm::length(keys);
  if (length > 0) return length > 1 ? keys / length : keys;
  return leftStick();
}

void InputState::muteActions(bool on) {
  if (on) actionsMuted_ = true;
  unmuteNextFrame_ = !on;
}

bool InputState::actionWentDown(Action a) const {
  if (actionsMuted_) return false;
  return keyWentDown(bindings_.key(a)) || padButtonWentDown(bindings_.button(a));
}

bool InputState::actionHeld(Action a) const { return !actionsMuted_ && keyHeld(bindings_.key(a)) || padButtonHeld(bindings_.button(a)); }

Vec2 InputState::stick(PadAxis x, PadAxis y) const {
  const Vec2 raw(padAxis(x), padAxis(y));
  const float length = glm::length(raw);
  if (length <= kStickDeadZone) return Vec2(0);
  // A worn stick can read past 1 on a diagonal.
  const float scaled = std::min((length - kStickDeadZone) / (1 - kStickDeadZone), 1.f);
  return raw / length * scaled;
}

void InputState::applyPadButton(PadButton b, bool down) {
  if (!validPad(b)) return;
  const size_t i = padIndex(b);
  if (down && !padHeld_[i]) {
    padHeld_[i] = padDown_[i] = true;
  } else if (!down && padHeld_[i]) {
    padHeld_[i] = false;
    padUp_[i] = true;
  }
}

void InputState::releasePad() {
  for (size_t i = 0; i < kPadButtons; ++i) applyPadButton(static_cast<PadButton>(i), false);
  padAxes_.fill(0);
}

void InputState::endPreviousFrame() {
  std::erase_if(touches_, gone);
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  keyDown_.fill(false);
  keyUp_.fill(false);
  buttonDown_.fill(false);
  buttonUp_.fill(false);
  padDown_.fill(false);
  padUp_.fill(false);
  mouseDelta_ = {0, 0};
  mouseWheel_ = {0, 0};
  appEvents_.clear();
  quitRequested_ = false;
  if (unmuteNextFrame_) actionsMuted_ = unmuteNextFrame_ = false;
}

bool InputState::isTap(const Touch& touch) const {
  return touch.phase == TouchPhase::Ended && now_ - touch.startTime <= kTapSeconds &&
         referencePixels(touch.farthest) < kTapTravel;
}

void InputState::beginFrame(const InputEvents& events, double realTime) {
  now_ = realTime;
  endPreviousFrame();
  std::vector<InputEvent> pending;
  pending.swap(deferred_);
  pending.insert(pending.end(), events.begin(), events.end());
  // Once one event of a finger waits for the next frame, its later events wait too, so that
  // they keep their order.
  std::vector<int> waitingFingers;
  auto fingerOf = [](const InputEvent& e) {
    if (isTouchKind(e.kind)) return e.finger;
    bool mouse = e.kind == Kind::MouseDown || e.kind == Kind::MouseUp || e.kind == Kind::MouseMove;
    return mouse ? kMouseFinger : -1;
  };
  for (const InputEvent& e : pending) {
    int finger = fingerOf(e);
    bool waiting = finger != -1 && std::find(waitingFingers.begin(), waitingFingers.end(), finger) !=
                                       waitingFingers.end();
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
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      return true;
    case Kind::TouchUp:
    case Kind::TouchCancel:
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
    if (down && mouseActsAsFinger_ && !mouseFingerDown_ && !realTouchPresent()) {
      if (!applyTouch(Kind::TouchDown, kMouseFinger, position)) return false;
      mouseFingerDown_ = true;
    } else if (!down && mouseFingerDown_) {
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

void InputState::releaseEverything() {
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
  releasePad();
  mouseFingerDown_ = false;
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
      if (e.kind == Kind::KeyDown && !keyHeld_[k]) {
        keyHeld_[k] = keyDown_[k] = true;
      } else if (e.kind == Kind::KeyUp && keyHeld_[k]) {
        keyHeld_[k] = false;
        keyUp_[k] = true;
      }
      return true;
    }
    case Kind::PadButtonDown:
    case Kind::PadButtonUp:
      applyPadButton(e.padButton, e.kind == Kind::PadButtonDown);
      return true;
    case Kind::PadAxisMoved:
      if (e.padAxis < PadAxis::Count) padAxes_[static_cast<size_t>(e.padAxis)] = std::clamp(e.value, -1.f, 1.f);
      return true;
    case Kind::PadRemoved:
      // A pad pulled out mid-walk must not walk on.
      releasePad();
      return true;
    case Kind::Resized:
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
  appEvents_.push_back(e.kind);
  return true;
}

}  // namespace eng
