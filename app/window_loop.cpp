/*
 * Runs the game one window frame at a time. A turn polls events, then either naps while the game
 * is held or paces, steps the world and swaps buffers, feeding the time that took into the render
 * scale of the next frame. The caller's thread does all of it, and run() repeats turns until one
 * yields an exit code.
 */
#include "app/window_loop.h"

#include "app/autoplay.h"
#include "app/game_session.h"
#include "engine/audio/audio_service.h"
#include "engine/core/settings.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/render_service.h"
#include "engine/ui/ui_service.h"

namespace {
// How often a held game looks for the player's return.
constexpr auto kHeldNap = std::chrono::milliseconds(50);
}  // namespace

WindowLoop::WindowLoop(GameSession& session, eng::Window& window, float dpi, eng::FramePacer::Timer timer)
    : session_(session),
      window_(window),
      dpi_(dpi),
      pacer_(std::move(timer)),
      // A renderer on the CPU spends its time filling pixels: it draws the 3D view at half size.
      budget_(window.softwareRendering() ? eng::PixelBudget::kLeast : 1.f) {
  session_.world.service<eng::UiService>().setScreenDensity(density());
  session_.world.service<eng::RenderService>().renderScale = budget_.scale();
}

float WindowLoop::density() const { return dpi_ > 0 ? dpi_ : window_.dpi(); }

void WindowLoop::keepSettings() {
  if (eng::Settings::global().unsaved()) eng::Settings::global().save();
}

std::optional<int> WindowLoop::turn() {
  eng::World& world = session_.world;
  auto& input = world.service<eng::Input>();
  auto& audio = world.service<eng::AudioService>();
  auto& ui = world.service<eng::UiService>();
  const eng::FramePacer::Timer& timer = pacer_.timer();
  events_.clear();
  window_.pollEvents(events_);
  for (const eng::InputEvent& e : events_) {
    // Quitting ends the turn at once: later events in the batch are not looked at and no further
    // frame is stepped.
    if (e.kind == eng::InputEvent::Kind::Quit) {
      keepSettings();
      return session_.bot ? session_.bot->exitCode() : 0;
    }
    if (e.kind == eng::InputEvent::Kind::Resized) {
      input.setScreenSize(e.position);
      ui.setScreenDensity(density());
    }
  }
  if (hold_.update(events_)) {
    if (hold_.held()) {
      // One frame of no time tells the components; then the game stands still.
      input.queue(events_);
      world.step(0);
      audio.hold(true);
      keepSettings();
      heldSince_ = timer.now();
      return std::nullopt;
    }
    audio.hold(false);
    // The absence reaches the world as real time rather than as a step: 5 s away passes 5.0 here.
    // The pacer and frame log restart too, and this same turn goes on to play a normal frame.
    world.passRealTime(std::chrono::duration<double>(timer.now() - heldSince_).count());
    pacer_.restart();
    if (frameLog_) frameLog_->restart();
  }
  if (hold_.held()) {
    timer.sleepUntil(timer.now() + kHeldNap);
    return std::nullopt;
  }
  // Events polled during a nap never get this far; the next turn clears them, so input made while
  // held is dropped.
  input.queue(events_);
  const double frameSeconds = pacer_.endFrame(window_);
  // Taken after the pacer returns, so the budget is charged for the step and the swap, not for the
  // pacing.
  const auto workBegan = timer.now();
  if (frameLog_) frameLog_->beginFrame(workBegan);
  world.step(frameSeconds);
  window_.swap();
  const auto shown = timer.now();
  if (frameLog_) frameLog_->frameShown(shown, world);
  budget_.frameShown(std::chrono::duration<double>(shown - workBegan).count(), pacer_.targetFrameRate());
  world.service<eng::RenderService>().renderScale = budget_.scale();
  // The game's own QUIT, which reaches the input as the window's close does.
  if (input.quitRequested()) {
    keepSettings();
    return session_.bot ? session_.bot->exitCode() : 0;
  }
  if (session_.bot && session_.bot->finished()) return session_.bot->exitCode();
  return std::nullopt;
}

int WindowLoop::run() {
  for (;;)
    if (const auto code = turn()) return *code;
}
