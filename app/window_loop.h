#pragma once
#include <memory>
#include <optional>

#include "app/frame_log.h"
#include "engine/input/input_event.h"
#include "engine/platform/app_hold.h"
#include "engine/platform/frame_pacer.h"
#include "engine/render/frame/pixel_budget.h"

struct GameSession;
namespace eng {
class Window;
}

// The game's loop in a window: each turn takes what the window system reported, stands still
// while the player is away, steps the world by the frame's real time (held to the frame rate the
// game asks for), shows the frame and sizes the next frame's 3D view to what that rate affords.
// Tests turn it on a simulated clock.
class WindowLoop {
 public:
  // `dpi` above 0 stands in for the density the display reports.
  WindowLoop(GameSession& session, eng::Window& window, float dpi = 0,
             eng::FramePacer::Timer timer = eng::FramePacer::Timer::real());

  // One frame, or one nap while the game is held; the exit code once the game is over (the
  // window closed, the bot done).
  std::optional<int> turn();
  int run();
  void logFrames(std::unique_ptr<FrameLog> log) { frameLog_ = std::move(log); }
  const eng::PixelBudget& pixelBudget() const { return budget_; }

 private:
  float density() const;
  // A phone may kill an app in the background without a word: what the player chose is
  // written before that can happen.
  static void keepSettings();

  GameSession& session_;
  eng::Window& window_;
  float dpi_;
  eng::FramePacer pacer_;
  eng::PixelBudget budget_;
  eng::AppHold hold_;
  eng::FramePacer::Clock::time_point heldSince_{};
  eng::InputEvents events_;
  std::unique_ptr<FrameLog> frameLog_;
};
