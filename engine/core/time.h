#pragma once
#include <cstdint>

namespace eng {

// The clocks of one world. Game time is the frame's real delta times the time scale; real
// time never stops. Inside a fixed step `delta()` is the fixed step.
class Time {
 public:
  static constexpr float kFixedDelta = 0.02f;
  // A frame longer than this is cut short, so a stall cannot trigger a storm of fixed steps.
  static constexpr float kMaxDelta = 1.f / 3.f;

  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

  float delta() const { return inFixedStep_ ? kFixedDelta * (timeScale_ > 0 ? 1.f : 0.f) : delta_; }
  float unscaledDelta() const { return unscaledDelta_; }
  double time() const { return time_; }             // game clock, seconds
  double realTime() const { return realTime_; }     // real clock since the world started
  // Of the real clock, the part the application spent held in the background: what must not
  // count as time the game had (a safety timeout of an animation that could not run).
  double realTimeAway() const { return realTimeAway_; }
  double fixedTime() const { return fixedTime_; }
  int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

 private:
  friend class World;
  float timeScale_ = 1.f;
  float delta_ = 0, unscaledDelta_ = 0;
  double time_ = 0, realTime_ = 0, realTimeAway_ = 0, fixedTime_ = 0, fixedAccumulator_ = 0;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace eng
