#include "app/run_game.h"

#include <fmt/format.h>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "app/stop_signals.h"
#include "app/window_loop.h"
#include "engine/platform/window.h"
#include "engine/render/render_service.h"

namespace {

// A game day of simulated play at most; the bot gives up on any single step long before.
constexpr double kAutoplayLimit = 600;

int runHeadless(GameSession& session, int fps) {
  // Without a window the clock is simulated: the same frames a player would see, as fast as the
  // machine can run them, at the rate asked for (a slow phone's few frames a second, or many).
  eng::World& world = session.world;
  // The whole escape takes longer than the tour.
  const double limit = session.bot && !session.bot->escape.empty() ? 3 * kAutoplayLimit : kAutoplayLimit;
  while (world.time().realTime() < limit) {
    if (const int signal = stopSignal()) {
      fmt::print(stderr, "asylum: stopped by signal {}\n", signal);
      return 128 + signal;
    }
    world.step(1.0 / fps);
    if (session.bot && session.bot->finished()) return session.bot->exitCode();
  }
  if (session.bot) {
    fmt::print("autoplay failed: still playing after {} s\n", limit);
    return 1;
  }
  return 0;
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
    eng::WindowFailure failure = eng::WindowFailure::None;
    window = eng::Window::open(w, &failure);
    // A display that gives no window is a fault to report, not a reason to play unseen.
    if (failure == eng::WindowFailure::NoContext) {
      fmt::print(stderr, "asylum: no window could be opened on this display (the reason is above); "
                         "--headless plays without one.\n");
      return 1;
    }
    if (!window) fmt::print("No display could be opened: running headless.\n");
  }
  if (!window) watchStopSignals();  // before the load, so that a stop asked for while it loads is seen
  GameSession session;
  const int width = window ? window->width() : options.width, height = window ? window->height() : options.height;
  if (!session.start(options, width, height, !window)) return 1;
  if (!window) return runHeadless(session, options.fps);
  auto& render = session.world.service<eng::RenderService>();
  render.setRenderer(eng::makeGlRenderer());
  if (window->softwareRendering()) fmt::print("Software rendering: the 3D view is drawn at half size.\n");
  WindowLoop loop(session, *window, options.dpi);
  if (!options.frameLog.empty()) {
    auto log = FrameLog::open(options.frameLog);
    if (!log) return 1;
    loop.logFrames(std::move(log));
  }
  return loop.run();
}
