#include <gtest/gtest.h>

#include <set>

#include "engine/render/frame/pixel_budget.h"

using namespace eng;

namespace {

// A device whose frame costs a fixed part plus a part that goes with the pixels drawn.
struct Device {
  double fixed, perScreen;  // seconds; perScreen is the cost of the view at the screen's size
  double work(float scale) const { return fixed + perScreen * scale * scale; }
};

}  // namespace

TEST(PixelBudget, SettlesOnTheLargestViewTheFrameRateAffordsAndStaysThere) {
  struct Case {
    const char* device;
    Device d;
    int fps;
    float least, most;  // where it must settle
  };
  const Case cases[] = {
      {"affords the whole screen", {0.002, 0.008}, 60, 1, 1},
      // 1440p phone: the view at the screen's size costs twice the frame.
      {"affords about half the pixels", {0.002, 0.028}, 60, 0.6f, 0.8f},
      {"the same phone asked for 30", {0.002, 0.028}, 30, 0.9f, 1},
      {"cannot keep up at all", {0.030, 0.030}, 60, PixelBudget::kLeast, PixelBudget::kLeast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    PixelBudget budget;
    for (int f = 0; f < 600; ++f) budget.frameShown(c.d.work(budget.scale()), c.fps);
    std::set<float> later;
    for (int f = 0; f < 300; ++f) {
      budget.frameShown(c.d.work(budget.scale()), c.fps);
      later.insert(budget.scale());
    }
    EXPECT_EQ(later.size(), 1u) << "it swings between sizes";
    EXPECT_GE(budget.scale(), c.least);
    EXPECT_LE(budget.scale(), c.most);
    if (c.least > PixelBudget::kLeast) {
      EXPECT_LE(c.d.work(budget.scale()), 1.0 / c.fps) << "the frame rate is held";
    }
  }
}

TEST(PixelBudget, MovesOverAFewFramesNeverBelowHalfAndNotForOneLongFrame) {
  PixelBudget budget;
  // The scene turns heavy: the view shrinks step by step, within a few frames.
  std::vector<float> scales;
  for (int f = 0; f < 12; ++f) {
    budget.frameShown(0.05, 60);
    scales.push_back(budget.scale());
  }
  for (size_t i = 1; i < scales.size(); ++i) EXPECT_GE(scales[i - 1] - scales[i], -1e-6f) << "frame " << i;
  EXPECT_GT(scales[0], 0.9f) << "one frame moves it a step at most";
  EXPECT_EQ(budget.scale(), PixelBudget::kLeast);
  // Light again: it grows back, and slower than it fell.
  for (int f = 0; f < 30; ++f) budget.frameShown(0.004, 60);
  EXPECT_GT(budget.scale(), PixelBudget::kLeast);
  EXPECT_LT(budget.scale(), 0.75f);
  for (int f = 0; f < 600; ++f) budget.frameShown(0.004, 60);
  EXPECT_EQ(budget.scale(), 1);

  // One hitch in light frames is no reason to draw fewer pixels.
  budget.frameShown(0.5, 60);
  EXPECT_GE(budget.scale(), 1 - PixelBudget::kStep);

  // A software renderer is held at half size whatever the frames cost.
  PixelBudget software(PixelBudget::kLeast);
  for (const double work : {0.001, 0.1})
    for (int f = 0; f < 100; ++f) software.frameShown(work, 30);
  EXPECT_EQ(software.scale(), PixelBudget::kLeast);
}
