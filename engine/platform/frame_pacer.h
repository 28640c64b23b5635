#pragma once
#include <chrono>
#include <functional>

namespace eng {

class Window;

// Holds the main loop to a target frame rate by sleeping out what is left of each frame.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // Where the time comes from: the real clock, unless a test brings a simulated one.
  struct Timer {
    std::function<Clock::time_point()> now;
    std::function<void(Clock::time_point)> sleepUntil;
    static Timer real();
  };
  FramePacer() : FramePacer(Timer::real()) {}
  explicit FramePacer(Timer timer) : timer_(std::move(timer)) {}

  // The rate the limiter holds the loop to: the game's target when it set one; none while
  // vertical sync paces the loop; otherwise 60, so that a driver that refuses vertical sync
  // (Xvfb, some phones) does not leave the loop running flat out, hot and battery-hungry.
  static int limiterRate(int targetFrameRate, bool vSyncActive);
  static constexpr int kFallbackFrameRate = 60;

  // One frame of the window's loop: gives the window the vertical sync the game asks for, holds
  // the limiter to the rate that follows, waits out the frame and returns its real seconds.
  double endFrame(Window& window);

  // 0 or less: as fast as the loop (or vertical sync) allows.
  void setTargetFrameRate(int fps) { target_ = fps; }
  int targetFrameRate() const { return target_; }

  // Waits until this frame's time is up and returns the real seconds since the previous
  // call (0 on the first).
  double endFrame();
  // Forgets the last frame, after the loop stood still: the next frame counts from then.
  void restart() { started_ = false; }
  const Timer& timer() const { return timer_; }

 private:
  Timer timer_;
  int target_ = 0;
  bool started_ = false;
  Clock::time_point last_{};
  Clock::time_point deadline_{};
};

}  // namespace eng
