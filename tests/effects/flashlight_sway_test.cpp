/*
 * Walks a player at four frame rates with a torch parented to the camera. At each rate the torch
 * must sway sideways within bounds while walking and settle at its rest position after stopping,
 * and the widest sway must come out much the same at all four rates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/FlashlightWalkEffectWithRotation.h"
#include "player/walk_level.h"

using namespace eng;

namespace {
struct SwayWalk : walk::WalkLevel {
  SceneObject& torch = world.createObject("Torch", &camera.transform());
  FlashlightWalkEffectWithRotation& sway = torch.addComponent<FlashlightWalkEffectWithRotation>();
  static constexpr Vec3 kRest{0.28f, -0.3f, 0.2f};
  SwayWalk() { torch.transform().setLocalPosition(kRest); }
  // The empty body makes the level constructible as a plain local, so each frame rate gets a fresh
  // one.
  void TestBody() override {}
};
}  // namespace

TEST(FlashlightSway, WalkingSwaysTheTorchAlikeAtAnyFrameRateAndStoppingSettlesIt) {
  float widest[4] = {};
  int n = 0;
  for (int fps : {10, 30, 60, 240}) {
    SCOPED_TRACE(fps);
    SwayWalk level;
    level.stand();
    level.deflect({0, 1});
    float lateral = 0;
    for (int i = 0; i < 3 * fps; ++i) {
      level.world.step(1.0 / fps);
      lateral = std::max(lateral, std::abs(level.torch.transform().localPosition().x - SwayWalk::kRest.x));
    }
    EXPECT_GT(lateral, 0.01f) << "it sways sideways";
    EXPECT_LT(lateral, 0.02f * 1.5f + 1e-3f) << "within its amplitude at the fastest step";
    widest[n++] = lateral;
    level.letGo();
    level.world.advance(1.5, fps);
    EXPECT_NEAR(glm::length(level.torch.transform().localPosition() - SwayWalk::kRest), 0, 2e-3) << "back at rest";
  }
  // widest[2] is the 60 fps run, so the order of the rates above matters.
  for (float w : widest) EXPECT_NEAR(w, widest[2], widest[2] * 0.25f);
}
