#include "engine/platform/frame_pacer.h"

#include <thread>

namespace eng {

double FramePacer::endFrame() {
  if (target_ > 0 && started_) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target_));
    deadline_ += period;
    const auto now = Clock::now();
    // After a long stall start afresh instead of racing to catch up.
    if (deadline_ < now - period) deadline_ = now;
    else std::this_thread::sleep_until(deadline_);
  }
  const auto now = Clock::now();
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
