#pragma once
#include <fmt/format.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/danger_watch.h"
#include "engine/core/component.h"
#include "engine/input/key_bindings.h"

// Whether a walk whose last frame's step went from `from` to `to` should stop for `point`: it
// stands within `within` of it on the ground, or as near as whole steps get it (the next would
// take it away again). At a few frames a second one step is longer than the window it would
// otherwise have to end in, and the walk would go by and on.
bool walkedWithin(eng::Vec3 from, eng::Vec3 to, eng::Vec3 point, float within);
// The finger's move, in pixels, that turns the view by `degrees` at that look sensitivity, no
// faster than a hand drags over a frame of `dt` seconds. The view follows the finger pixel for
// pixel at any frame rate; only how far a hand gets in one frame depends on the frame.
float dragFor(float degrees, float sensitivity, float dt);
// Where a finger moved by `by` inside its part of the screen (`lo` to `hi`) goes, or nothing
// when it has no room left that way and must be lifted and put down again, as a hand would.
// A long frame asks for a long move: it goes as far as there is room.
std::optional<eng::Vec2> fingerMove(eng::Vec2 finger, eng::Vec2 by, eng::Vec2 lo, eng::Vec2 hi);

// Plays the game as a person would, through the same input path as a real finger and keys, and
// prints one line for everything a player would notice: a scene arriving, a text shown, a
// message on the bar, control handed over, a door opening, health, the game over. It lives
// across scene loads.
class Autoplay : public eng::Component {
 public:
  // How far right, as a share of the screen's width, the look finger goes: the torch, UV and
  // map buttons run down the right edge, and a finger lifted over one presses it.
  static constexpr float kLookRight = 0.86f;
  // Empty: the short tour (into the level, a door, a death and a retry). "normal" or
  // "nightmare": the whole escape of that level, from the title menu to the closing scene.
  std::string escape;

  bool finished() const { return finished_; }
  int exitCode() const { return failure_.empty() ? 0 : 1; }
  const std::string& failure() const { return failure_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  // The key the player's bindings give a walk: the bot walks with the keys the player would.
  eng::Key boundKey(eng::KeyBindings::Action action);
  eng::Routine play();
  // In the level: turn to the nearest door, walk up to it, tap it open, go through and look
  // down the way on.
  eng::Routine openTheNearestDoor();
  // Turns the view with a finger on the right half until it faces the point.
  eng::Routine turnToward(std::function<eng::Vec3()> point);
  // The same, up and down too, until the crosshair rests on the point.
  eng::Routine aimAt(std::function<eng::Vec3()> point);

  // The escape (autoplay_escape.cpp): the level's chain of locks and keys, walked on the
  // navigation mesh, every thing used through the crosshair's hand icon.
  eng::Routine playEscape();
  // Walks the mesh's path to the point, opening the doors on the way, until it is `within`
  // of it; a walk that stops against something ends where it stands when that is `enough`.
  eng::Routine walkTo(eng::Vec3 goal, float within, float enough);
  // Walks straight to a point of the path, steering with the look finger as it goes.
  // It stops early once it is `near` of the `goal` (when `near` is above 0).
  eng::Routine walkStraight(eng::Vec3 point, float within, eng::Vec3 goal = eng::Vec3(0), float near = 0);
  // Opens the shut doors within `near` of the way from one point to the other.
  eng::Routine openDoorsBetween(eng::Vec3 from, eng::Vec3 to, float near = 0.7f);
  // Goes up to the nearest unused object of that name, aims at it and taps the hand icon; an
  // `optional` one only when it is close by.
  eng::Routine use(std::string name, bool optional = false);
  // Aims at the thing and taps the hand icon once it shows; leaves a close-up it opens.
  eng::Routine actOn(eng::Ref<eng::SceneObject> thing, eng::Vec3 point);
  // Steps back while the point is too far below the eyes to look at: at a few frames a second
  // one step can end a walk at its feet.
  eng::Routine stepBackToSee(eng::Vec3 point);
  // Stands on a plate of the clock until its hand's tip points at its stop.
  eng::Routine turnClockHand(int hand);
  // Walks within sight of a thing and rests the view on it a while, the light on it.
  eng::Routine read(std::string name);
  // Opens the inventory and uses a first-aid kit, if one is carried.
  eng::Routine heal();
  static constexpr int kLowHealth = 50;
  // Runs from a hunting enemy, doorway to doorway, until he is far or gone; first, when a
  // hiding place lies on the way away from him, hides in it and listens until he has gone.
  eng::Routine flee();
  eng::Routine hide(eng::Ref<eng::SceneObject> from);
  // Swings shut the open door between the bot and the hunter, when it is right behind it.
  eng::Routine shutDoorBehind(eng::Ref<eng::SceneObject> from);
  static constexpr float kHideWithin = 9;  // metres of walk to a hiding place worth running for
  // Waits while a hunter is near the point (behind the door it is about to open).
  eng::Routine waitOut(eng::Vec3 near);
  // A hunter the bot notices is close: whatever it does, it runs first.
  bool threatened();
  bool handShown();
  eng::Routine stayAlive();
  void watchEscape();
  // Walks forward on the keys until the point is that close.
  eng::Routine walkUntilNear(std::function<eng::Vec3()> point, float within);
  // Takes blows (standing in for the asylum's residents) until the player dies, then retries.
  eng::Routine dieAndRetry();
  // Waits until the named object is shown on screen, then taps its centre; fails after `limit`.
  eng::Routine tap(std::string object, double limit = 20);
  // The first start's brightness screen, when it is up: brightens the mark a little and goes on.
  eng::Routine passBrightnessScreen();
  // A finger down and up on a screen point, and a short pause.
  // A house ad over the game is closed as a player closes it, by its button.
  eng::Routine closeHouseAd();
  eng::Routine tapPoint(eng::Vec2 point, std::string what);
  // The look finger lifted at `from` and put down again at `to`, as a hand does before it runs
  // off its half of the screen.
  eng::Routine regrip(eng::Vec2 from, eng::Vec2 to);
  eng::Routine waitFor(std::string what, double limit, std::function<bool()> condition);
  // One line of the report, stamped with the real clock of the play.
  template <class... Args>
  void say(fmt::format_string<Args...> text, Args&&... args) {
    sayLine(fmt::format(text, std::forward<Args>(args)...));
  }
  void sayLine(const std::string& line);
  void fail(std::string reason);
  void succeed();
  void report();

  bool finished_ = false;
  std::string failure_;
  // What was last reported, so each thing is said once.
  std::string scene_;
  std::string openingText_;
  std::string message_;
  bool controlHandedOver_ = false;
  int health_ = 100;
  bool noKit_ = false;  // the inventory was looked in and held no first-aid kit
  bool gameOver_ = false;
  int sceneLoads_ = 0;
  int reloads_ = 0;
  // The escape's record: what has been used, and what was seen happen.
  std::vector<eng::SceneObject*> used_;
  std::vector<std::string> blockersLeft_;
  std::vector<std::string> enemiesMet_;
  int documents_ = 0;
  bool keyW_ = false;
  bool fleeing_ = false;
  bool detouring_ = false;
  bool running_ = false;  // Shift held with the walk: fleeing
  bool hiding_ = false;
  DangerWatch danger_;
};
