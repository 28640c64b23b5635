#pragma once
#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/bindings.h"
#include "engine/input/input_event.h"
#include "engine/input/touch.h"

namespace eng {

// What the player is doing with the devices during the current frame, built once per frame from
// the events the platform (or a script) reported since the previous one. Every position it gives
// is in screen pixels with the origin at the bottom-left and y up.
class InputState {
 public:
  // The finger id the left mouse button uses while it stands in for a finger.
  static constexpr int kMouseFinger = 1000;
  // Mouse axes are the frame's mouse motion in these units per pixel.
  static constexpr float kMouseAxisPerPixel = 0.1f;

  // Finger gestures are sized on a screen of this height, so that they cover the same share of
  // any screen.
  static constexpr float kReferenceHeight = 1080;
  // A tap: down and up within this time, never farther than this from where it went down (in
  // reference pixels). A finger held to walk or dragged to look is no tap.
  static constexpr float kTapSeconds = 0.3f;
  static constexpr float kTapTravel = 20;

  explicit InputState(Vec2 screenSize = {1920, 1080});

  // Ends the previous frame and takes this frame's events, in the order they happened, at the
  // given real time.
  void beginFrame(const InputEvents& events, double realTime = 0);

  void setScreenSize(Vec2 size) { screenSize_ = size; }
  Vec2 screenSize() const { return screenSize_; }
  // Screen pixels to pixels of the reference screen.
  float referencePixels(float screenPixels) const {
    return screenSize_.y > 0 ? screenPixels * kReferenceHeight / screenSize_.y : screenPixels;
  }
  // Whether this touch lifted this frame as a tap.
  bool isTap(const Touch& touch) const;

  // Touches in the order their fingers went down.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* findTouch(int fingerId) const;

  bool keyWentDown(Key key) const { return keyDown_[index(key)]; }
  bool keyHeld(Key key) const { return keyHeld_[index(key)]; }
  bool keyWentUp(Key key) const { return keyUp_[index(key)]; }
  // -1, 0 or 1 from the keys bound to walking left and right and the arrow keys; forward and
  // back, and up and down, for the vertical one.
  float horizontalKeyAxis() const;
  float verticalKeyAxis() const;
  // Where the player is walking: the keys (kept to length 1 on a diagonal) or, without them, the
  // pad's left stick.
  Vec2 walkAxes() const;

  // The key or pad button bound to the action went down, is held.
  bool actionWentDown(Action a) const;
  bool actionHeld(Action a) const;
  // Leave whatever is open: the key and button bound to going back, and a phone's back button.
  bool backWentDown() const { return actionWentDown(Action::Back) || (!actionsMuted_ && keyWentDown(Key::Back)); }
  // While a key is being chosen for an action, no key or button does its action. Unmuting takes
  // effect from the next frame, so that the key chosen does nothing in the frame it was chosen,
  // whichever component reads it after the choice.
  void muteActions(bool on);
  bool actionsMuted() const { return actionsMuted_; }
  const Bindings& bindings() const { return bindings_; }
  Bindings& bindings() { return bindings_; }
  void setBindings(const Bindings& b) { bindings_ = b; }

  // Game controllers, any of them: their buttons as keys are, their sticks as -1..1 on each axis
  // (y up) with a dead centre of kStickDeadZone, rescaled so that the reading starts from 0 at
  // its edge and never exceeds length 1.
  static constexpr float kStickDeadZone = 0.2f;
  bool padButtonWentDown(PadButton b) const { return validPad(b) && padDown_[padIndex(b)]; }
  bool padButtonHeld(PadButton b) const { return validPad(b) && padHeld_[padIndex(b)]; }
  bool padButtonWentUp(PadButton b) const { return validPad(b) && padUp_[padIndex(b)]; }
  float padAxis(PadAxis a) const { return a < PadAxis::Count ? padAxes_[static_cast<size_t>(a)] : 0.f; }
  Vec2 leftStick() const { return stick(PadAxis::LeftX, PadAxis::LeftY); }
  Vec2 rightStick() const { return stick(PadAxis::RightX, PadAxis::RightY); }

  bool mousePresent() const { return mousePresent_; }
  Vec2 mousePosition() const { return mousePosition_; }
  Vec2 mouseDelta() const { return mouseDelta_; }  // pixels this frame, y up
  Vec2 mouseAxes() const { return mouseDelta_ * kMouseAxisPerPixel; }
  Vec2 mouseWheel() const { return mouseWheel_; }  // clicks this frame; y > 0 away from the user
  bool buttonWentDown(int button) const { return validButton(button) && buttonDown_[button]; }
  bool buttonHeld(int button) const { return validButton(button) && buttonHeld_[button]; }
  bool buttonWentUp(int button) const { return validButton(button) && buttonUp_[button]; }

  // On a desktop the left button acts as one finger (kMouseFinger) while no real finger is down.
  void setMouseActsAsFinger(bool on) { mouseActsAsFinger_ = on; }
  bool mouseActsAsFinger() const { return mouseActsAsFinger_; }

  // A request the platform carries out: hide the cursor and report only relative motion.
  void setCursorLocked(bool locked) { cursorLocked_ = locked; }
  bool cursorLocked() const { return cursorLocked_; }

  // Window-system notifications of this frame, in order (Quit, focus, minimise, restore, resize).
  const std::vector<InputEvent::Kind>& appEvents() const { return appEvents_; }
  bool quitRequested() const { return quitRequested_; }

 private:
  static constexpr int kButtons = 3;
  static size_t index(Key key) { return static_cast<size_t>(key); }
  static bool validButton(int b) { return b >= 0 && b < kButtons; }
  static constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
  static size_t padIndex(PadButton b) { return static_cast<size_t>(b); }
  static bool validPad(PadButton b) { return b < PadButton::Count; }
  Vec2 stick(PadAxis x, PadAxis y) const;
  void applyPadButton(PadButton b, bool down);
  void releasePad();

  void endPreviousFrame();
  // False when the event must wait for the next frame so that no phase goes unseen.
  bool apply(const InputEvent& e);
  bool applyTouch(InputEvent::Kind kind, int finger, Vec2 position);
  bool applyMouseButton(const InputEvent& e, bool down);
  void releaseEverything();
  Vec2 toScreen(Vec2 windowPosition) const { return {windowPosition.x, screenSize_.y - windowPosition.y}; }
  bool realTouchPresent() const;
  Touch* touchOf(int finger);

  Vec2 screenSize_;
  double now_ = 0;
  std::vector<Touch> touches_;
  std::vector<InputEvent> deferred_;
  std::array<bool, static_cast<size_t>(Key::Count)> keyDown_{}, keyHeld_{}, keyUp_{};
  std::array<bool, kButtons> buttonDown_{}, buttonHeld_{}, buttonUp_{};
  std::array<bool, kPadButtons> padDown_{}, padHeld_{}, padUp_{};
  std::array<float, static_cast<size_t>(PadAxis::Count)> padAxes_{};
  Bindings bindings_;
  bool actionsMuted_ = false, unmuteNextFrame_ = false;
  bool mousePresent_ = false;
  Vec2 mousePosition_{0, 0};
  Vec2 mouseDelta_{0, 0};
  Vec2 mouseWheel_{0, 0};
  bool mouseActsAsFinger_ = true;
  bool mouseFingerDown_ = false;
  bool cursorLocked_ = false;
  bool quitRequested_ = false;
  std::vector<InputEvent::Kind> appEvents_;
};

}  // namespace eng
