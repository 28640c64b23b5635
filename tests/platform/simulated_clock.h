#pragma once
#include <algorithm>
#include <chrono>

#include "engine/platform/frame_pacer.h"

namespace eng::test {

// A clock for the frame pacer that only moves when the game works or the loop sleeps.
struct SimulatedClock {
  FramePacer::Clock::time_point now{};
  FramePacer::Timer timer() {
    return {[this] { return now; }, [this](FramePacer::Clock::time_point t) { now = std::max(now, t); }};
  }
  void work(double seconds) { now += std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(seconds)); }
  double seconds() const { return std::chrono::duration<double>(now.time_since_epoch()).count(); }
};

}  // namespace eng::test
