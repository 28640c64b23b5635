/*
 * Paces the loop against a running deadline. The window overload sets vertical sync, picks the
 * limiter's rate by whether the window took it, then calls the plain endFrame, which sleeps and
 * measures. The first call, or the first after restart, only records the time.
 */
#include "engine/platform/frame_pacer.h"

#include <thread>

#include "engine/platform/application.h"
#include "engine/platform/window.h"

namespace eng {

FramePacer::Timer FramePacer::Timer::real() {
  return {[] { return Clock::now(); }, [](Clock::time_point t) { std::this_thread::sleep_until(t); }};
}

int FramePacer::limiterRate(int targetFrameRate, bool vSyncActive) {
  if (targetFrameRate > 0) return targetFrameRate;
  return vSyncActive ? 0 : kFallbackFrameRate;
}

double FramePacer::endFrame(Window& window) {
  const int wanted = application::vSyncCount();
  window.setVSyncCount(wanted);
  setTargetFrameRate(limiterRate(application::targetFrameRate(), wanted > 0 && window.vSyncCount() == wanted));
  return endFrame();
}

double FramePacer::endFrame() {
  if (target_ > 0 && started_) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target_));
    // Stepping from the last deadline, not from now, keeps late wake-ups from adding up: at 50
    // fps, waking 2 ms late leaves 18 ms to the next deadline.
    deadline_ += period;
    const auto now = timer_.now();
    // After a long stall start afresh instead of racing to catch up.
    if (deadline_ < now - period) deadline_ = now;
    else timer_.sleepUntil(deadline_);
  }
  const auto now = timer_.now();
  if (!started_) {
    started_ = true;
    last_ = deadline_ = now;
    return 0;
  }
  const double dt = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return dt;
}

}  // namespace eng
