#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"

namespace eng {

// Plays a script of finger, mouse and key actions as the events a real device would report, for
// tests and the autoplay bot. Positions are screen pixels (origin bottom-left, y up), the same
// space InputState reports in. Each action starts at a chosen frame or time and then produces its
// events over the following frames.
class ScriptedInput {
 public:
  struct When {
    static When frame(int n) { return {n, -1}; }
    static When seconds(double t) { return {-1, t}; }
    int frame_ = -1;
    double seconds_ = -1;
  };

  // Finger down and, one frame later, up again, at the same point.
  void tap(When when, Vec2 point, int finger = 0);
  // Finger down at `from`, moved every frame toward `to` for `seconds`, then lifted there.
  void drag(When when, Vec2 from, Vec2 to, float seconds, int finger = 0);
  void touchDown(When when, Vec2 point, int finger = 0);
  void touchMove(When when, Vec2 point, int finger = 0);
  void touchUp(When when, Vec2 point, int finger = 0);
  void touchCancel(When when, int finger = 0);

  void mouseMove(When when, Vec2 point, Vec2 motion = {0, 0});
  void mouseDown(When when, Vec2 point, int button = 0);
  void mouseUp(When when, Vec2 point, int button = 0);
  void click(When when, Vec2 point, int button = 0);  // down, and up one frame later
  void wheel(When when, Vec2 clicks);

  void keyDown(When when, Key key);
  void keyUp(When when, Key key);
  void pressKey(When when, Key key);  // down, and up one frame later
  void holdKey(When when, Key key, float seconds);

  // A game controller: a button down and, one frame later, up; a stick axis moved to a value.
  void pressPad(When when, PadButton button);
  void movePad(When when, PadAxis axis, float value);

  // Appends the events that are due at this frame and time. `screenHeight` turns the script's
  // positions into window pixels, as the platform reports them.
  void emit(int frame, double seconds, float screenHeight, InputEvents& out);

  bool finished() const;
  void clear() { actions_.clear(); }

 private:
  enum class Type { Tap, Drag, Event, Click, HoldKey, PressKey };
  struct Action {
    Type type;
    When when;
    InputEvent event;  // the first event; positions in script space
    Vec2 to{0, 0};
    float seconds = 0;
    bool started = false;
    bool done = false;
    bool arrived = false;  // a drag at its end point
    double startSeconds = 0;
  };
  void add(Type type, When when, InputEvent event, Vec2 to = {0, 0}, float seconds = 0);
  void step(Action& a, double now, float screenHeight, InputEvents& out);

  std::vector<Action> actions_;
};

}  // namespace eng
