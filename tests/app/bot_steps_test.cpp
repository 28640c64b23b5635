// The bot's walk and look at the frame rates a player's machine may run, from a struggling
// software renderer's few frames a second to a fast screen's 240: it must end its walks in their
// windows and turn as fast, whatever the length of a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/autoplay.h"
#include "player/TouchCameraRotation.h"

using eng::Vec3;

namespace {
constexpr int kFrameRates[] = {3, 5, 10, 30, 60, 240};
}

TEST(BotSteps, AWalkStopsInItsWindowAtEveryFrameRate) {
  constexpr float kSpeed = 3.5f;  // the player's walk, metres a second
  for (int fps : kFrameRates)
    for (float within : {0.2f, 0.35f, 1.2f})
      for (float start : {2.f, 3.37f, 7.9f}) {
        const float step = kSpeed / fps;
        const Vec3 point(start, 0, 1);
        Vec3 was(0, 0, 1), at = was;
        int frames = 0;
        // The key is held, a step a frame, until the bot lets go.
        for (; !walkedWithin(was, at, point, within) && frames < 10000; ++frames) was = at, at.x += step;
        EXPECT_LE(std::abs(point.x - at.x), std::max(within, step / 2) + 1e-4f)
            << fps << " frames a second, a window of " << within << " m, from " << start << " m";
      }
}

TEST(BotSteps, ATurnTakesAsLongAtEveryFrameRate) {
  // How long the finger takes to turn the view 170 degrees, as the look turns it.
  auto secondsToTurn = [](int fps, float sensitivity) {
    const float dt = 1.f / fps;
    float left = 170;
    int frames = 0;
    for (; std::abs(left) >= 1 && frames < 100000; ++frames)
      left -= dragFor(left, sensitivity, dt) * sensitivity * TouchCameraRotation::kDegreesPerPixel;
    return frames * dt;
  };
  for (float sensitivity : {0.5f, 2.f, 5.f}) {
    const float usual = secondsToTurn(60, sensitivity);
    for (int fps : kFrameRates)
      EXPECT_NEAR(secondsToTurn(fps, sensitivity), usual, 2.f / fps + 1.f / 60)
          << fps << " frames a second, sensitivity " << sensitivity;
  }
}
