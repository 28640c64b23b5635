#include "app/run_game.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "app/stop_signals.h"
#include "engine/audio/audio_service.h"
#include "engine/core/settings.h"
#include "engine/input/input.h"
#include "engine/platform/app_hold.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/window.h"
#include "engine/render/render_service.h"

namespace {

// A game day of simulated play at most; the bot gives up on any single step long before.
constexpr double kAutoplayLimit = 600;

int runHeadless(GameSession& session) {
  // Without a window the clock is simulated: the same frames a player would see, as fast as the
  // machine can run them.
  eng::World& world = session.world;
  // The whole escape takes longer than the tour.
  const double limit = session.bot && !session.bot->escape.empty() ? 3 * kAutoplayLimit : kAutoplayLimit;
  while (world.time().realTime() < limit) {
    if (const int signal = stopSignal()) {
      fmt::print(stderr, "asylum: stopped by signal {}\n", signal);
      return 128 + signal;
    }
    world.step(1.0 / 60.0);
    if (session.bot && session.bot->finished()) return session.bot->exitCode();
  }
  if (session.bot) {
    fmt::print("autoplay failed: still playing after {} s\n", limit);
    return 1;
  }
  return 0;
}

// A phone may kill an app in the background without a word: what the player chose is written
// before that can happen.
void keepSettings() {
  if (eng::Settings::global().unsaved()) eng::Settings::global().save();
}

int runWindowed(GameSession& session, eng::Window& window) {
  eng::World& world = session.world;
  auto& input = world.service<eng::Input>();
  auto& audio = world.service<eng::AudioService>();
  eng::FramePacer pacer;
  eng::AppHold hold;
  std::chrono::steady_clock::time_point heldSince;
  eng::InputEvents events;
  for (;;) {
    events.clear();
    window.pollEvents(events);
    for (const eng::InputEvent& e : events) {
      if (e.kind == eng::InputEvent::Kind::Quit) {
        keepSettings();
        return session.bot ? session.bot->exitCode() : 0;
      }
      if (e.kind == eng::InputEvent::Kind::Resized) input.setScreenSize(e.position);
    }
    if (hold.update(events)) {
      if (hold.held()) {
        // One frame of no time tells the components; then the game stands still.
        input.queue(events);
        world.step(0);
        audio.hold(true);
        keepSettings();
        heldSince = std::chrono::steady_clock::now();
        continue;
      }
      audio.hold(false);
      world.passRealTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - heldSince).count());
      pacer.restart();
    }
    if (hold.held()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    input.queue(events);
    world.step(pacer.endFrame(window));
    window.swap();
    if (session.bot && session.bot->finished()) return session.bot->exitCode();
  }
}

}  // namespace

int runGame(const Options& options) {
  std::unique_ptr<eng::Window> window;
  if (!options.headless) {
    eng::WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    w.fullscreen = options.fullscreen;
    w.gles = options.gles;
    window = eng::Window::open(w);
    if (!window) fmt::print("No display could be opened: running headless.\n");
  }
  if (!window) watchStopSignals();  // before the load, so that a stop asked for while it loads is seen
  GameSession session;
  const int width = window ? window->width() : options.width, height = window ? window->height() : options.height;
  if (!session.start(options, width, height, !window)) return 1;
  if (!window) return runHeadless(session);
  auto& render = session.world.service<eng::RenderService>();
  render.setRenderer(eng::makeGlRenderer());
  // A renderer on the CPU spends its time filling pixels: draw the 3D view at half size there.
  if (window->softwareRendering()) {
    render.renderScale = 0.5f;
    fmt::print("Software rendering: the 3D view is drawn at half size.\n");
  }
  return runWindowed(session, *window);
}
