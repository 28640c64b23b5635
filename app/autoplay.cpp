/*
 * Plays the game by script: coroutines queue finger and key events for the coming frame, then wait
 * until the world shows the result. onStart picks the short tour or the escape; the tour goes
 * through the title menu, opens a door, takes damage until health is gone and retries. Alongside,
 * onFrame polls the scene and records what it sees in fields such as controlHandedOver_ and
 * reloads_, which the routines wait on. finished_ ties the two together: when a wait runs past its
 * limit, fail sets it, and later waits then return at once.
 */
#include "app/autoplay.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/text.h"
#include "engine/physics/physics.h"
#include "engine/render/components/camera.h"
#include "game/ManagerGame.h"
#include "world/DoorController.h"
#include "player/TouchCameraRotation.h"
#include "ui/hud/TextFadeManager.h"
#include "ui/hud/UIBarraNegraAnimacion.h"

using namespace eng;

void Autoplay::sayLine(const std::string& line) {
  // Adds no newline of its own, so the text passed to say must end with one.
  fmt::print("[{:6.2f} s] {}", world().time().realTime(), line);
  // Flushed line by line, so the report is up to date even when stdout is a pipe or the process
  // stops abruptly.
  std::fflush(stdout);
}

Key Autoplay::boundKey(KeyBindings::Action action) { return world().service<Input>().bindings[action]; }

// The choice is made once, here, so escape has to be set before the component starts.
void Autoplay::onStart() { startRoutine(escape.empty() ? play() : playEscape(), "Autoplay"); }

Routine Autoplay::play() {
  // The title menu: play, the normal night, and on from the story panel.
  co_await passBrightnessScreen();
  co_await tap("PlayButton");
  co_await tap("NormalLevelButton");
  co_await tap("ContinueButton");
  // One check covers the taps above: after a failure the later ones find finished_ set and return
  // without touching anything.
  if (finished_) co_return;
  co_await waitFor("the level to load", 30, [this] { return world().sceneName() == "Level_1"; });
  co_await waitFor("control to be handed to the player", 60, [this] { return controlHandedOver_; });
  co_await openTheNearestDoor();
  co_await dieAndRetry();
  succeed();
}

// Works as a feedback loop: the angle still to go is measured again each round, so a moving point
// or an uneven frame corrects itself. It turns sideways only; height is ignored.
Routine Autoplay::turnToward(std::function<Vec3()> point) {
  // A finger dragged on the right half of the screen, watching the view turn.
  SceneObject* player = world().findWithTag("Player");
  auto* look = world().findComponent<TouchCameraRotation>();
  if (!player || !look) co_return;
  const Ref<SceneObject> body(player);
  auto& input = world().service<Input>();
  // Events are scheduled one frame ahead, so each one is followed by a NextFrame before the next
  // is worked out.
  auto next = [this] { return ScriptedInput::When::frame(static_cast<int>(world().frame()) + 1); };
  auto remaining = [&] {
    const Vec3 d = point() - body->transform().position();
    // Yaw is 0 along +z and 90 along +x, hence x before z in atan2. The sign of the result picks
    // the drag direction.
    return deltaAngle(body->transform().eulerAngles().y, std::atan2(d.x, d.z) * kRadToDeg);
  };
  say("turn: {:.0f} degrees\n", remaining());
  // The finger starts on the side it moves away from, and is lifted and put down again, as a
  // hand would, before it leaves the right half.
  const float width = input.screenSize().x;
  // On a screen 1000 wide, a left turn starts at 860 and can run to 530, a right turn starts at
  // 550 and can run to 860.
  auto start = [&] { return Vec2(remaining() < 0 ? width * kLookRight : width * 0.55f, input.screenSize().y * 0.5f); };
  Vec2 finger = start();
  input.script().touchDown(next(), finger, 1);
  co_await NextFrame();
  co_await NextFrame();
  // Within 1.5 degrees counts as facing the point. Running out of rounds just ends the turn; it
  // does not fail the run.
  for (int frames = 0; frames < 600 && body && std::abs(remaining()) >= 1.5f; ++frames) {
    const auto to = fingerMove(finger, Vec2(dragFor(remaining(), look->horizontalSensitivity, world().time().delta()), 0),
                               Vec2(width * 0.53f, finger.y), Vec2(width * kLookRight, finger.y));
    if (!to) {
      const Vec2 again = start();
      co_await regrip(finger, again);
      finger = again;
      continue;
    }
    finger = *to;
    input.script().touchMove(next(), finger, 1);
    co_await NextFrame();
  }
  input.script().touchUp(next(), finger, 1);
  // The short rest is skipped while fleeing, where standing still costs distance.
  if (!fleeing_) co_await RealSeconds(0.3);
}

// Lift and touch get separate frames, so they are not merged into one jump of the finger. Called
// at frame 100, it lifts at 101, touches at 102 and returns at 103, so the caller's next move is
// for 104 at the earliest.
Routine Autoplay::regrip(Vec2 from, Vec2 to) {
  auto& input = world().service<Input>();
  auto next = [this] { return ScriptedInput::When::frame(static_cast<int>(world().frame()) + 1); };
  input.script().touchUp(next(), from, 1);
  co_await NextFrame();
  input.script().touchDown(next(), to, 1);
  co_await NextFrame();
  co_await NextFrame();
}

// With hi.x at 860, a finger at 840 asked to move 50 stops at 860, a useful 20 pixels. Asked again
// from 860 it gains nothing, which is under half a pixel, so the result is empty and the caller
// must regrip.
std::optional<Vec2> fingerMove(Vec2 finger, Vec2 by, Vec2 lo, Vec2 hi) {
  const Vec2 wanted = finger + by, to = glm::clamp(wanted, lo, hi);
  if (to != wanted && glm::length(to - finger) < 0.5f) return std::nullopt;
  return to;
}

float dragFor(float degrees, float sensitivity, float dt) {
  constexpr float kHandSpeed = 1500;  // pixels a second
  // At 0.02 s a frame the cap is 30 pixels. The floor on dt leaves 1.5 pixels when the frame time
  // is zero, so a drag still makes headway.
  const float most = kHandSpeed * std::max(dt, 1e-3f);
  return std::clamp(degrees / (sensitivity * TouchCameraRotation::kDegreesPerPixel), -most, most);
}

// Assumes the next step repeats the last one. With within 0.3, a step from x 0 to 1 and the point
// at 1.45, 0.45 is left now and 0.55 after another step, so it stops. With the point at 1.6,
// another step would leave 0.4 instead of 0.6, so it goes on.
bool walkedWithin(Vec3 from, Vec3 to, Vec3 point, float within) {
  const Vec2 here(to.x, to.z), step = here - Vec2(from.x, from.z), p(point.x, point.z);
  const float left = glm::length(p - here), after = glm::length(p - (here + step));
  // Near enough, or as near as whole steps get it: one more would take it away again.
  return left <= within || (after >= left && left <= within + glm::length(step));
}

// Holds the forward key without steering, so the caller must have turned toward the point first.
// Taking longer than 10 seconds fails the whole run.
Routine Autoplay::walkUntilNear(std::function<Vec3()> point, float within) {
  SceneObject* player = world().findWithTag("Player");
  if (!player) co_return;
  const Ref<SceneObject> body(player);
  auto left = [&] {
    const Vec3 d = point() - body->transform().position();
    return glm::length(Vec2(d.x, d.z));
  };
  say("walk: {:.1f} m\n", std::max(0.f, left() - within));
  auto& input = world().service<Input>();
  input.script().keyDown(ScriptedInput::When::frame(static_cast<int>(world().frame()) + 1), boundKey(KeyBindings::Forward));
  Vec3 was = body->transform().position();
  co_await waitFor("the walk", 10, [&] {
    // The player can vanish with its scene during the wait; ending here avoids reading a dead
    // object.
    if (!body) return true;
    const Vec3 now = body->transform().position();
    const bool by = walkedWithin(was, now, point(), within);
    was = now;
    return by;
  });
  // Reached after a failed wait too, so the key is not left held down.
  input.script().keyUp(ScriptedInput::When::frame(static_cast<int>(world().frame()) + 1), boundKey(KeyBindings::Forward));
  co_await RealSeconds(0.5);
}

Routine Autoplay::openTheNearestDoor() {
  if (finished_) co_return;
  SceneObject* player = world().findWithTag("Player");
  std::vector<DoorController*> doors = world().findComponents<DoorController>();
  if (!player || doors.empty()) {
    fail("the level has no player or no door");
    co_return;
  }
  auto distance = [&](DoorController* d) { return glm::length(d->transform().position() - player->transform().position()); };
  // The list was checked above, so min_element has something to return. Distance is a straight
  // line, regardless of walls.
  const Ref<DoorController> target(
      *std::min_element(doors.begin(), doors.end(), [&](auto* a, auto* b) { return distance(a) < distance(b); }));
  // Where the middle of the closed door is: half a leaf from its hinge, at chest height. The
  // frame it hangs in does not move when it swings.
  const Transform& frame = target->transform().parent() ? *target->transform().parent() : target->transform();
  // Worked out once while the door is shut and copied into the lambdas; read again later, it would
  // swing away with the leaf.
  const Vec3 doorMiddle = target->transform().transformPoint({0.5f, 1.1f, 0});

  co_await turnToward([=] { return doorMiddle; });
  co_await walkUntilNear([=] { return doorMiddle; }, 1.4f);

  // The crosshair on the door, and the hand icon tapped.
  if (!target) co_return;
  const Ref<SceneObject> leaf(&target->object());  // named: no temporaries in a co_await's arguments
  co_await actOn(leaf, doorMiddle);
  co_await waitFor("the door to open", 3, [&] { return target && target->isOpen; });
  // Past this check the wait ended because its condition held, so target is alive and open for the
  // line below.
  if (finished_) co_return;
  say("door opened: {}\n", target->object().name());
  co_await RealSeconds(1.5);

  // Through the doorway, and a look down the longest way on from there.
  const Vec3 toDoor = doorMiddle - player->transform().position();
  // Made to point from the player's side to the far side. With the frame at z 0, the player at z
  // -3 and forward along -z, the dot product is negative and the direction flips to +z; doorway is
  // then at z -0.6 and beyond at z 2.
  Vec3 through = frame.forward();
  if (glm::dot(through, toDoor) < 0) through = -through;
  // First to the doorway's middle, square to it, then on through it.
  const Vec3 doorway = frame.position() - through * 0.6f + Vec3(0, 1.1f, 0);
  const Vec3 beyond = frame.position() + through * 2.f + Vec3(0, 1.1f, 0);
  // Each leg needs its own turn, since the walk that follows goes wherever the body faces.
  co_await turnToward([=] { return doorway; });
  co_await walkUntilNear([=] { return doorway; }, 0.3f);
  co_await turnToward([=] { return beyond; });
  co_await walkUntilNear([=] { return beyond; }, 0.5f);
  Vec3 longest = beyond + through;
  float farthest = 0;
  // Tries the four world axes, whatever way the player faces. A ray that hits nothing counts as 60
  // m, and on a tie the earlier direction stays: 12, 60, 60, 3 picks the second.
  for (const Vec3 dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
    const auto hit = Physics::raycast(world(), player->transform().position() + Vec3(0, 1, 0), dir, 60);
    const float free = hit ? hit->distance : 60;
    if (free > farthest) {
      farthest = free;
      longest = player->transform().position() + dir * free;
    }
  }
  co_await turnToward([=] { return longest; });
  say("looking down the corridor: {:.0f} m of it\n", farthest);
  co_await RealSeconds(1);
}

Routine Autoplay::dieAndRetry() {
  if (finished_) co_return;
  const Ref<ManagerGame> manager(world().findComponent<ManagerGame>());
  if (!manager) {
    fail("the level has no game manager");
    co_return;
  }
  // Blows of 30, as the hammer patient strikes, until health runs out.
  while (manager && manager->vida > 0) {
    // The manager is tested again before each blow, because the level may go away during the
    // pause.
    manager->Damage(30);
    co_await RealSeconds(1.2);
  }
  co_await tap("RetryButton", 15);
  // report raises reloads_ when a load brings back the scene name it already had, which is what a
  // retry does.
  co_await waitFor("the level to load again", 10, [this] { return reloads_ > 0; });
}

// The text is taken by value because a coroutine outlives the call expression; a reference to a
// temporary could dangle after the first wait.
Routine Autoplay::tapPoint(Vec2 point, std::string what) {
  say("tap: {}\n", what);
  world().service<Input>().script().tap(ScriptedInput::When::frame(static_cast<int>(world().frame()) + 1), point);
  co_await RealSeconds(0.2);
}

Routine Autoplay::closeHouseAd() {
  SceneObject* close = world().find("HouseAdClose");
  if (!close) co_return;
  SceneObject* title = world().find("HouseAdTitle");
  const Text* text = title ? title->getComponent<Text>() : nullptr;
  say("house ad: {}\n", text ? text->text : std::string("(untitled)"));
  // A player reads it for a moment before closing it.
  co_await RealSeconds(1);
  // Corners 0 and 2 are opposite, so their average is the centre: (100, 50) and (300, 110) give
  // (200, 80).
  const auto corners = rectTransformOf(*close).screenCorners();
  co_await tapPoint((corners[0] + corners[2]) * 0.5f, "HouseAdClose");
}

Routine Autoplay::passBrightnessScreen() {
  co_await NextFrame();  // the screen shows itself at its start
  SceneObject* track = world().find("BrightnessLevel");
  if (!track) co_return;
  say("brightness screen\n");
  const auto corners = rectTransformOf(*track).screenCorners();
  const Vec2 middle = (corners[0] + corners[2]) * 0.5f;
  // A tenth of the track's width to the right of its middle: a track from 200 to 600 is dragged
  // from 400 to 440.
  const Vec2 further{middle.x + (corners[2].x - corners[0].x) * 0.1f, middle.y};
  world().service<Input>().script().drag(ScriptedInput::When::frame(static_cast<int>(world().frame()) + 1), middle,
                                         further, 0.3f);
  co_await RealSeconds(0.6);
  co_await tap("BrightnessConfirm");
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
  co_await closeHouseAd();
  // Looked up afresh, since the pause and the closing of an ad give the panel time to go away or
  // be rebuilt.
  target = world().find(name);
  if (!target) {
    fail("\"" + name + "\" went away before it could be tapped");
    co_return;
  }
  const auto corners = rectTransformOf(*target).screenCorners();
  co_await tapPoint((corners[0] + corners[2]) * 0.5f, name);
}

// The condition is tested before the deadline, so one that already holds costs no frame and one
// that comes true on a late frame still succeeds. It returns nothing: callers learn of a timeout
// from finished_.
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

void Autoplay::onFrame() {
  // Must run before watchEscape, which reads the gameOver_ set here and fails the escape in the
  // same frame. The short tour skips that check because dying is part of it.
  report();
  if (!escape.empty()) watchEscape();
}

void Autoplay::report() {
  if (world().sceneLoads() != sceneLoads_) {
    // Compared before scene_ is overwritten: Level_1 after Level_1 counts as a reload, Level_1
    // after the title menu does not.
    if (world().sceneName() == scene_) ++reloads_;
    sceneLoads_ = world().sceneLoads();
    scene_ = world().sceneName();
    openingText_.clear();
    message_.clear();
    controlHandedOver_ = false;
    // The baseline for a fresh level: starting at 100 prints nothing, any other value prints a
    // health line.
    health_ = 100;
    gameOver_ = false;
    say("scene loaded: {}\n", scene_);
  }
  if (auto* opening = world().findComponent<TextFadeManager>()) {
    // Waiting for more than half opacity keeps a label that is still faded out from being
    // reported.
    if (Text* label = opening->textoPrincipal.get(); label && label->color.a > 0.5f && label->text != openingText_ && !label->text.empty()) {
      openingText_ = label->text;
      say("text shown: {}\n", openingText_);
    }
  }
  if (auto* bar = world().findComponent<UIBarraNegraAnimacion>()) {
    if (Text* label = bar->textoMensaje.get(); label && label->color.a > 0.5f && label->text != message_) {
      message_ = label->text;
      say("message shown: {}\n", message_);
    }
  }
  if (auto* manager = world().findComponent<ManagerGame>()) {
    if (manager->vida != health_) {
      health_ = manager->vida;
      say("health: {}\n", health_);
    }
    if (manager->botontry && manager->botontry->activeInHierarchy() && !gameOver_) {
      gameOver_ = true;
      say("game over: the retry button is shown, time scale {}\n", world().time().timeScale());
    }
  }
  // Latched until the next scene load, so losing the view control later in the level does not undo
  // it or report it twice.
  if (auto* look = world().findComponent<TouchCameraRotation>()) {
    if (look->girable && !controlHandedOver_) {
      controlHandedOver_ = true;
      say("control handed to the player\n");
    }
  }
}

// The first failure wins; later ones are dropped. The reason must not be empty, since exitCode
// tells failure from success by it.
void Autoplay::fail(std::string reason) {
  if (finished_) return;
  if (!escape.empty()) say("{}\n", danger_.summary());
  failure_ = std::move(reason);
  finished_ = true;
  say("autoplay failed: {}\n", failure_);
}

void Autoplay::succeed() {
  // After a failure this does nothing, so play can call it at its end without checking.
  if (finished_) return;
  finished_ = true;
  say("autoplay done: from the title menu into the level, a door opened, a death by health and a retry\n");
}
