#include "app/autoplay.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/text.h"
#include "player/TouchCameraRotation.h"
#include "ui/TextFadeManager.h"
#include "ui/UIBarraNegraAnimacion.h"

using namespace eng;

void Autoplay::onStart() { startRoutine(play(), "Autoplay"); }

Routine Autoplay::play() {
  // The title menu: play, the normal night, and on from the story panel.
  co_await tap("PlayButton");
  co_await tap("NormalLevelButton");
  co_await tap("ContinueButton");
  if (finished_) co_return;
  co_await waitFor("the level to load", 30, [this] { return world().sceneName() == "Level_1"; });
  co_await waitFor("control to be handed to the player", 60, [this] { return controlHandedOver_; });
  succeed();
}

Routine Autoplay::tap(std::string name, double limit) {
  SceneObject* target = nullptr;
  co_await waitFor("\"" + name + "\" to be shown", limit, [&] {
    target = world().find(name);
    return target != nullptr;
  });
  if (finished_ || !target) co_return;
  // Let the panel's layout settle for a moment, as an eye would.
  co_await RealSeconds(0.3);
  target = world().find(name);
  if (!target) {
    fail("\"" + name + "\" went away before it could be tapped");
    co_return;
  }
  const auto corners = rectTransformOf(*target).screenCorners();
  const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
  fmt::print("tap: {}\n", name);
  auto& input = world().service<Input>();
  input.script().tap(ScriptedInput::When::frame(static_cast<int>(world().frame()) + 1), centre);
  co_await RealSeconds(0.2);
}

Routine Autoplay::waitFor(std::string what, double limit, std::function<bool()> condition) {
  const double deadline = world().time().realTime() + limit;
  while (!finished_ && !condition()) {
    if (world().time().realTime() > deadline) {
      fail(fmt::format("gave up waiting for {} after {} s", what, limit));
      co_return;
    }
    co_await NextFrame();
  }
}

void Autoplay::onFrame() { report(); }

void Autoplay::report() {
  if (world().sceneName() != scene_) {
    scene_ = world().sceneName();
    openingText_.clear();
    message_.clear();
    controlHandedOver_ = false;
    fmt::print("scene loaded: {}\n", scene_);
  }
  if (auto* opening = world().findComponent<TextFadeManager>()) {
    if (Text* label = opening->textoPrincipal.get(); label && label->color.a > 0.5f && label->text != openingText_ && !label->text.empty()) {
      openingText_ = label->text;
      fmt::print("text shown: {}\n", openingText_);
    }
  }
  if (auto* bar = world().findComponent<UIBarraNegraAnimacion>()) {
    if (Text* label = bar->textoMensaje.get(); label && label->color.a > 0.5f && label->text != message_) {
      message_ = label->text;
      fmt::print("message shown: {}\n", message_);
    }
  }
  if (auto* look = world().findComponent<TouchCameraRotation>()) {
    if (look->girable && !controlHandedOver_) {
      controlHandedOver_ = true;
      fmt::print("control handed to the player\n");
    }
  }
}

void Autoplay::fail(std::string reason) {
  if (finished_) return;
  failure_ = std::move(reason);
  finished_ = true;
  fmt::print("autoplay failed: {}\n", failure_);
}

void Autoplay::succeed() {
  if (finished_) return;
  finished_ = true;
  fmt::print("autoplay done: the level is reached and the player has control\n");
}
