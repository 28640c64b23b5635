#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>

#include "engine/core/component.h"

// Plays the game as a person would, through the same input path as a real finger and keys, and
// prints one line for everything a player would notice: a scene arriving, a text shown, a
// message on the bar, control handed over, a door opening, health, the game over. It lives
// across scene loads.
class Autoplay : public eng::Component {
 public:
  bool finished() const { return finished_; }
  int exitCode() const { return failure_.empty() ? 0 : 1; }
  const std::string& failure() const { return failure_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  eng::Routine play();
  // In the level: turn to the nearest door, walk up to it, tap it open, go through and look
  // down the way on.
  eng::Routine openTheNearestDoor();
  // Turns the view with a finger on the right half until it faces the point.
  eng::Routine turnToward(std::function<eng::Vec3()> point);
  // Walks forward on the keys until the point is that close.
  eng::Routine walkUntilNear(std::function<eng::Vec3()> point, float within);
  // Takes blows (standing in for the asylum's residents) until the player dies, then retries.
  eng::Routine dieAndRetry();
  // Waits until the named object is shown on screen, then taps its centre; fails after `limit`.
  eng::Routine tap(std::string object, double limit = 20);
  // A finger down and up on a screen point, and a short pause.
  // A house ad over the game is closed as a player closes it, by its button.
  eng::Routine closeHouseAd();
  eng::Routine tapPoint(eng::Vec2 point, std::string what);
  eng::Routine waitFor(std::string what, double limit, std::function<bool()> condition);
  // One line of the report, stamped with the real clock of the play.
  template <class... Args>
  void say(fmt::format_string<Args...> text, Args&&... args);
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
  bool gameOver_ = false;
  int sceneLoads_ = 0;
  int reloads_ = 0;
};
