#pragma once
#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"
#include "engine/input/key_bindings.h"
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

  // The walking and acting keys; the axes and actWentDown() follow them.
  KeyBindings bindings;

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
  // The bound act key (E unless the player chose another), or a controller's A button.
  bool actWentDown() const { return keyWentDown(bindings[KeyBindings::Act]) || padWentDown(PadButton::A); }
  // A game controller: its buttons, and its sticks with the small dead zone round the middle
  // taken out (y up).
  bool padWentDown(PadButton b) const { return padDown_[static_cast<size_t>(b)]; }
  Vec2 leftStick() const { return stick(PadAxis::LeftX, PadAxis::LeftY); }
  Vec2 rightStick() const { return stick(PadAxis::RightX, PadAxis::RightY); }
  // The first key that went down this frame, or Unknown: what a player presses to bind it.
  Key keyThatWentDown() const;
  // -1, 0 or 1 from the bound left/right keys and the arrow keys; forward/back and up/down for
  // the vertical one.
  // Escape on a desktop, the back button on a phone: leave whatever is open.
  bool backWentDown() const { return keyWentDown(Key::Escape) || keyWentDown(Key::Back); }
  float horizontalKeyAxis() const;
  float verticalKeyAxis() const;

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
  Vec2 stick(PadAxis x, PadAxis y) const;
  static bool validButton(int b) { return b >= 0 && b < kButtons; }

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
  // A frame's scratch, kept so that reading input allocates nothing.
  std::vector<InputEvent> pending_;
  std::vector<int> waitingFingers_;
  std::array<bool, static_cast<size_t>(Key::Count)> keyDown_{}, keyHeld_{}, keyUp_{};
  std::array<bool, static_cast<size_t>(PadButton::Count)> padDown_{}, padHeld_{};
  std::array<float, static_cast<size_t>(PadAxis::Count)> padAxes_{};
  std::array<bool, kButtons> buttonDown_{}, buttonHeld_{}, buttonUp_{};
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
