/*
 * Keeps a script as a list of actions and replays it as input events. The tap, drag, mouse, key
 * and pad methods only append: each builds its first event in script space and passes it to add
 * with a type that decides what follows. emit, called once per frame, starts the actions that are
 * due, and step moves each running one on by a stage. The started, arrived and done flags carry an
 * action between calls, and finished ones stay in the list but are skipped.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>

namespace eng {
namespace {
using Kind = InputEvent::Kind;

InputEvent touchEvent(Kind kind, Vec2 point, int finger) {
  InputEvent e;
  e.kind = kind;
  e.finger = finger;
  e.position = point;
  return e;
}

InputEvent mouseEvent(Kind kind, Vec2 point, int button) {
  InputEvent e;
  e.kind = kind;
  e.button = button;
  e.position = point;
  return e;
}

InputEvent keyEvent(Kind kind, Key key) {
  InputEvent e;
  e.kind = kind;
  e.key = key;
  return e;
}

// Keys rely on the default. step also calls this for plain events, which finish at their first
// event, so the KeyUp they get here is never pushed.
Kind releaseOf(Kind press) {
  switch (press) {
    case Kind::TouchDown: return Kind::TouchUp;
    case Kind::MouseDown: return Kind::MouseUp;
    case Kind::PadButtonDown: return Kind::PadButtonUp;
    default: return Kind::KeyUp;
  }
}
}  // namespace

void ScriptedInput::add(Type type, When when, InputEvent event, Vec2 to, float seconds) {
  // A negative duration becomes 0, so a hold ends and a drag arrives at the first step after the
  // start.
  actions_.push_back({type, when, event, to, std::max(0.f, seconds)});
}

void ScriptedInput::tap(When when, Vec2 point, int finger) {
  add(Type::Tap, when, touchEvent(Kind::TouchDown, point, finger));
}
void ScriptedInput::drag(When when, Vec2 from, Vec2 to, float seconds, int finger) {
  add(Type::Drag, when, touchEvent(Kind::TouchDown, from, finger), to, seconds);
}
void ScriptedInput::touchDown(When when, Vec2 point, int finger) {
  add(Type::Event, when, touchEvent(Kind::TouchDown, point, finger));
}
void ScriptedInput::touchMove(When when, Vec2 point, int finger) {
  add(Type::Event, when, touchEvent(Kind::TouchMove, point, finger));
}
void ScriptedInput::touchUp(When when, Vec2 point, int finger) {
  add(Type::Event, when, touchEvent(Kind::TouchUp, point, finger));
}
void ScriptedInput::touchCancel(When when, int finger) {
  add(Type::Event, when, touchEvent(Kind::TouchCancel, {0, 0}, finger));
}
void ScriptedInput::mouseMove(When when, Vec2 point, Vec2 motion) {
  InputEvent e = mouseEvent(Kind::MouseMove, point, 0);
  e.delta = motion;
  add(Type::Event, when, e);
}
void ScriptedInput::mouseDown(When when, Vec2 point, int button) {
  add(Type::Event, when, mouseEvent(Kind::MouseDown, point, button));
}
void ScriptedInput::mouseUp(When when, Vec2 point, int button) {
  add(Type::Event, when, mouseEvent(Kind::MouseUp, point, button));
}
void ScriptedInput::click(When when, Vec2 point, int button) {
  add(Type::Click, when, mouseEvent(Kind::MouseDown, point, button));
}
void ScriptedInput::wheel(When when, Vec2 clicks) {
  InputEvent e;
  e.kind = Kind::MouseWheel;
  e.delta = clicks;
  add(Type::Event, when, e);
}
void ScriptedInput::keyDown(When when, Key key) { add(Type::Event, when, keyEvent(Kind::KeyDown, key)); }
void ScriptedInput::keyUp(When when, Key key) { add(Type::Event, when, keyEvent(Kind::KeyUp, key)); }
void ScriptedInput::pressKey(When when, Key key) {
  add(Type::PressKey, when, keyEvent(Kind::KeyDown, key));
}
void ScriptedInput::holdKey(When when, Key key, float seconds) {
  add(Type::HoldKey, when, keyEvent(Kind::KeyDown, key), {0, 0}, seconds);
}

void ScriptedInput::pressPad(When when, PadButton button) {
  InputEvent e;
  e.kind = Kind::PadButtonDown;
  e.padButton = button;
  // PressKey serves buttons too, because step derives the release from the kind of the stored
  // event.
  add(Type::PressKey, when, e);
}
void ScriptedInput::movePad(When when, PadAxis axis, float value) {
  InputEvent e;
  e.kind = Kind::PadAxisMoved;
  e.padAxis = axis;
  e.axisValue = value;
  add(Type::Event, when, e);
}

bool ScriptedInput::finished() const {
  // True for an empty script as well.
  return std::all_of(actions_.begin(), actions_.end(), [](const Action& a) { return a.done; });
}

void ScriptedInput::emit(int frame, double seconds, float screenHeight, InputEvents& out) {
  // Events of one frame come out in the order the actions were added, not in order of their due
  // times.
  for (Action& a : actions_) {
    if (a.done) continue;
    if (!a.started) {
      // Being past the mark counts as due, so a skipped frame loses nothing. The small margin lets
      // a clock that rounds just below the chosen second still start the action.
      bool due = a.when.frame_ >= 0 ? frame >= a.when.frame_ : seconds + 1e-6 >= a.when.seconds_;
      if (!due) continue;
    }
    step(a, seconds, screenHeight, out);
  }
}

void ScriptedInput::step(Action& a, double now, float screenHeight, InputEvents& out) {
  // Takes the event by value, so the flip never reaches the stored action, which later steps read
  // again in script space. With a height of 600, y 100 goes out as 500.
  auto push = [&](InputEvent e) {
    // Window pixels have their origin at the top-left; the motion of a mouse too points down.
    e.position.y = screenHeight - e.position.y;
    if (e.kind == Kind::MouseMove) e.delta.y = -e.delta.y;
    out.push_back(e);
  };
  // Copying the first event keeps its finger, button, key or pad button, so the release matches
  // the press.
  InputEvent release = a.event;
  release.kind = releaseOf(a.event.kind);
  if (!a.started) {
    a.started = true;
    a.startSeconds = now;
    push(a.event);
    // The other types return here unfinished and wait for the next call, which keeps press and
    // release in separate frames.
    a.done = a.type == Type::Event;
    return;
  }
  switch (a.type) {
    case Type::Tap:
    case Type::Click:
    case Type::PressKey:
      push(release);
      a.done = true;
      break;
    case Type::HoldKey:
      if (now - a.startSeconds + 1e-6 >= a.seconds) {
        push(release);
        a.done = true;
      }
      break;
    case Type::Drag: {
      // The finger reaches `to` in one frame and lifts in the next, so that the last
      // movement is seen as a movement.
      if (a.arrived) {
        release.position = a.to;
        push(release);
        a.done = true;
        break;
      }
      // A drag without duration takes t as 1 and avoids dividing by zero. Otherwise, 0.25 s into a
      // 0.5 s drag t is 0.5, halfway to the end.
      double t = a.seconds > 0 ? (now - a.startSeconds) / a.seconds : 1.0;
      InputEvent move = a.event;
      move.kind = Kind::TouchMove;
      // A late frame can push t past 1; the cap keeps the finger from overshooting.
      move.position = glm::mix(a.event.position, a.to, static_cast<float>(std::min(t, 1.0)));
      push(move);
      a.arrived = t + 1e-6 >= 1.0;
      break;
    }
    case Type::Event:
      a.done = true;
      break;
  }
}

}  // namespace eng
