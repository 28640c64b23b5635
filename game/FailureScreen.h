#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace eng {
class Text;
class World;
}  // namespace eng

// What the player sees when something the game needs cannot be had (a level that will not
// load, content that is missing): a dark screen over everything that says what failed, and one
// button, BACK, that leaves for the title menu. It builds itself, so it needs nothing from the
// scene's own content and works over any scene.
class FailureScreen : public eng::Component {
 public:
  // The scene that holds the title menu.
  static constexpr const char* kTitleScene = "Intro";

  // Puts the screen up over the running scene, or changes the message of the one already up.
  // `back` is what BACK does; by default it loads the title menu's scene.
  static FailureScreen& show(eng::World& world, const std::string& message, std::function<void()> back = {});
  // The screen that is up, or none.
  static FailureScreen* find(eng::World& world);

  const std::string& message() const { return message_; }
  // BACK: the screen goes and the way back is taken.
  void Back();

 private:
  void build();
  std::string message_;
  std::function<void()> back_;
  eng::Text* text_ = nullptr;
};
