#pragma once
#include <chrono>

namespace eng {

// Holds the main loop to a target frame rate by sleeping out what is left of each frame.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // 0 or less: as fast as the loop (or vertical sync) allows.
  void setTargetFrameRate(int fps) { target_ = fps; }
  int targetFrameRate() const { return target_; }

  // Waits until this frame's time is up and returns the real seconds since the previous
  // call (0 on the first).
  double endFrame();
  // Forgets the last frame, after the loop stood still: the next frame counts from then.
  void restart() { started_ = false; }

 private:
  int target_ = 0;
  bool started_ = false;
  Clock::time_point last_{};
  Clock::time_point deadline_{};
};

}  // namespace eng
