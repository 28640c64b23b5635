#pragma once
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace eng {

// Which clock a timed change follows: game time stands still while the time scale is 0, real
// time does not (menus and messages shown over a paused game).
enum class Clock { Game, Real };

// Where a timed change's first value lands, in the frame it is awaited.
enum class FirstFrame {
  // The frame's delta is added first, so the first value is already past the start; the
  // change ends one frame after it reaches t = 1 (a flash, a message, a text fade).
  Advances,
  // t = 0 is shown first and the clock advances from the next frame on; the change ends in
  // the frame that reaches t = 1 (the loading shimmer).
  ShowsStart,
};

// `co_await Over(seconds, clock, [&](float t) { ... })` calls the function once a frame with
// t running from 0 to 1 over `seconds` of the chosen clock, and goes on once the change is
// over. The last call always has t = 1; a duration of 0 or less calls it once with t = 1 and
// goes on at once. A stopped routine stops its change with it.
template <class F>
class OverAwaiter {
 public:
  OverAwaiter(float seconds, Clock clock, FirstFrame first, F step)
      : seconds_(seconds), clock_(clock), first_(first), step_(std::move(step)) {}

  bool await_ready() {
    if (seconds_ > 0) return false;
    step_(1.f);
    return true;
  }
  void await_suspend(Routine::Handle h) {
    RoutineScheduler& scheduler = *h.promise().scheduler;
    time_ = &scheduler.time();
    frame_ = time_->frameCount();
    if (first_ == FirstFrame::Advances) {
      elapsed_ += delta();
      step_(progress());
    } else {
      step_(0.f);
    }
    scheduler.waitUntil(h.promise().node, h, &OverAwaiter::test, this);
  }
  void await_resume() const noexcept {}

 private:
  float delta() const { return clock_ == Clock::Game ? time_->delta() : time_->unscaledDelta(); }
  float progress() const { return std::clamp(elapsed_ / seconds_, 0.f, 1.f); }

  // One step a frame; true once the change is over.
  bool frame() {
    if (time_->frameCount() == frame_) return false;  // the frame it was awaited in, or a second look
    frame_ = time_->frameCount();
    if (first_ == FirstFrame::Advances) {
      if (elapsed_ >= seconds_) return true;
      elapsed_ += delta();
      step_(progress());
      return false;
    }
    elapsed_ += delta();
    step_(progress());
    return elapsed_ >= seconds_;
  }
  static bool test(void* self) { return static_cast<OverAwaiter*>(self)->frame(); }

  float seconds_;
  Clock clock_;
  FirstFrame first_;
  F step_;
  const Time* time_ = nullptr;
  int64_t frame_ = 0;
  float elapsed_ = 0;
};

template <class F>
OverAwaiter<std::decay_t<F>> Over(float seconds, Clock clock, F&& step, FirstFrame first = FirstFrame::Advances) {
  return {seconds, clock, first, std::forward<F>(step)};
}

}  // namespace eng
