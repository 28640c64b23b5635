#include "engine/render/frame/pixel_budget.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// The work aimed for, as a share of the frame's time: what is left covers the frames that
// cost more than the average.
constexpr double kAim = 0.85;
// Below this share of the frame's time the view may grow again; between the two it stays, so
// that it does not swing between two sizes.
constexpr double kRoom = 0.65;
// How much each frame moves the average: about the last five frames.
constexpr double kSmoothing = 0.2;
// How fast the share grows back, a frame: slowly, since growing too far costs a slow frame.
constexpr float kGrowth = 0.005f;
}  // namespace

PixelBudget::PixelBudget(float most) : most_(std::clamp(most, kLeast, 1.f)), scale_(most_), wanted_(most_) {}

void PixelBudget::frameShown(double workSeconds, int fps) {
  const double budget = 1.0 / (fps > 0 ? fps : 60);
  // One long frame (a load, a first use of something) says little about the next ones.
  const double work = std::clamp(workSeconds, 0.0, 2 * budget);
  average_ = average_ < 0 ? work : average_ + kSmoothing * (work - average_);
  if (average_ > kAim * budget) {
    // The pixels that would have fitted, at most a step smaller a frame.
    const float fits = wanted_ * static_cast<float>(std::sqrt(kAim * budget / average_));
    wanted_ = std::max(fits, wanted_ - kStep);
  } else if (average_ < kRoom * budget) {
    wanted_ += kGrowth;
  }
  wanted_ = std::clamp(wanted_, kLeast, most_);
  // Held to whole steps down from the most, rounding toward the smaller picture.
  const float steps = std::floor((most_ - wanted_) / kStep + 0.999f);
  scale_ = std::max(kLeast, most_ - steps * kStep);
}

}  // namespace eng
