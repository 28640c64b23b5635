/*
 * Drives a MenuAnimator frame by frame and checks size, opacity, position and tilt while its panel
 * opens and closes. The fixture builds the panel inactive, so setActive(true) starts an opening;
 * PrepararDesactivacion starts a closing, which hides the panel itself at its end. Frames are 1/60
 * s of real time with the time scale at 0, so the progress seen comes from the real clock. Two
 * callbacks count finished animations, which tells a completed run from one that was cut off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "engine/core/world.h"
#include "engine/ui/components/canvas_group.h"
#include "engine/ui/components/rect_transform.h"
#include "ui/menus/MenuAnimator.h"

using namespace eng;

namespace {

// The pause panel at (10, 20), designed at scale 2 and a slight turn, hidden until it is shown;
// game time stopped, as it is while the panel is up.
struct PausePanel : ::testing::Test {
  World world;
  SceneObject& panel = world.createObject("Panel");
  SceneObject& hand = world.createObject("HandUI");
  RectTransform& rect = panel.addComponent<RectTransform>();
  MenuAnimator* animator = nullptr;
  int opened = 0, closed = 0;
  const Quat designed = eulerToQuat({0, 0, 5});

  PausePanel() {
    // The designed pose and the inactive state are in place before the animator is added, so
    // whenever it reads them it finds the values the tests expect.
    rect.anchoredPosition = {10, 20};
    panel.transform().setLocalScale(Vec3(2));
    panel.transform().setLocalRotation(designed);
    panel.setActive(false);
    animator = &panel.addComponent<MenuAnimator>();
    animator->seedRandom(3);
    animator->HandUI = &hand;
    animator->OnAnimacionAperturaCompletada = [this] { ++opened; };
    animator->OnAnimacionCierreCompletada = [this] { ++closed; };
    world.time().setTimeScale(0);
  }
  float alpha() { return panel.getComponent<CanvasGroup>()->alpha; }
  Vec3 scale() { return panel.transform().localScale(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(1 / 60.f);
  }
};

}  // namespace

TEST_F(PausePanel, OpeningGrowsFadesAndSlidesInOverHalfARealSecond) {
  panel.setActive(true);
  EXPECT_EQ(scale(), Vec3(0));
  EXPECT_EQ(alpha(), 0);
  EXPECT_EQ(rect.anchoredPosition, Vec2(10 - 500, 20)) << "from the left by default";
  // 15 frames are 0.25 s, half of the animation. The 16 that follow make 31, one more than the 30
  // frames in 0.5 s, which leaves room for rounding.
  frames(15);
  EXPECT_GT(scale().x, 1.5f) << "ease-out: most of the way at half time";
  EXPECT_LT(scale().x, 2);
  EXPECT_GT(alpha(), 0.8f);
  EXPECT_EQ(opened, 0);
  frames(16);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(scale(), Vec3(2));
  EXPECT_EQ(alpha(), 1);
  EXPECT_EQ(rect.anchoredPosition, Vec2(10, 20));
  EXPECT_NEAR(angleBetween(panel.transform().localRotation(), designed), 0, 1e-3);
}

TEST_F(PausePanel, TwoClosingRequestsStartOneClosing) {
  panel.setActive(true);
  frames(40);
  animator->PrepararDesactivacion();
  EXPECT_TRUE(animator->closing());
  frames(15);
  EXPECT_GT(scale().x, 1.5f) << "ease-in: little has happened at half time";
  animator->PrepararDesactivacion();
  frames(16);
  EXPECT_EQ(closed, 1) << "the second request did not start over";
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(hand.activeSelf());
  EXPECT_EQ(scale(), Vec3(0));
  EXPECT_EQ(alpha(), 0);
  EXPECT_FALSE(animator->closing());

  animator->PrepararDesactivacion();
  frames(40);
  EXPECT_EQ(closed, 1) << "a hidden panel does not close again";
}

TEST_F(PausePanel, ClosingDuringTheOpeningStartsFromFullSize) {
  panel.setActive(true);
  frames(5);
  EXPECT_LT(scale().x, 1.5f);
  animator->PrepararDesactivacion();
  EXPECT_NEAR(scale().x, 2, 1e-3) << "a visible jump to full size";
  EXPECT_NEAR(alpha(), 1, 1e-3);
  frames(40);
  EXPECT_EQ(opened, 0) << "the opening was cut off";
  EXPECT_EQ(closed, 1);
}

TEST_F(PausePanel, TiltChancesAndRandomSides) {
  animator->chanceOfRotationX = 0;
  animator->chanceOfRotationY = 1;
  animator->chanceOfRotationZ = 1;
  animator->direccionEntrada = DireccionEntrada::Aleatorio;
  std::set<std::pair<float, float>> sides;
  for (int i = 0; i < 12; ++i) {
    panel.setActive(true);
    // Pass 0 reads what was drawn for the opening, pass 1 what was drawn for the closing that pass
    // 0 starts. The 31 frames after each let it finish, so the next setActive(true) finds the
    // panel hidden.
    for (int step = 0; step < 2; ++step) {
      const Vec3 tilt = animator->tilt();
      EXPECT_EQ(tilt.x, 0);
      EXPECT_TRUE(tilt.y >= -15 && tilt.y <= 15 && tilt.y != 0) << tilt.y;
      EXPECT_TRUE(tilt.z >= -10 && tilt.z <= 10 && tilt.z != 0) << tilt.z;
      const Vec2 offset = animator->offScreenPosition() - Vec2(10, 20);
      EXPECT_EQ(std::abs(offset.x) + std::abs(offset.y), 500);
      sides.insert({offset.x, offset.y});
      if (step == 0) {
        frames(31);
        animator->PrepararDesactivacion();
      }
    }
    frames(31);
  }
  EXPECT_EQ(sides.size(), 4u) << "every opening and closing draws its own side";
}

// Shown or hidden inside a frame, each animation takes its first real-time step at once.
TEST_F(PausePanel, BothAnimationsAdvanceInTheirFirstFrame) {
  // With a frame already run, activation takes a step at once; in the first test no frame has run
  // yet and alpha still reads 0 there.
  frames(1);
  panel.setActive(true);
  // One frame is 1/30 of the animation. Ease-out gives 1 - (29/30)^3, about 0.097, so the scale is
  // near 0.19; ease-in has taken only (1/30)^3 off alpha by then.
  const float step = (1 / 60.f) / 0.5f;
  EXPECT_NEAR(alpha(), 1 - std::pow(1 - step, 3.f), 1e-5f);
  EXPECT_NEAR(scale().x, 2 * (1 - std::pow(1 - step, 3.f)), 1e-5f);
  frames(40);
  animator->PrepararDesactivacion();
  EXPECT_NEAR(alpha(), 1 - std::pow(step, 3.f), 1e-5f);
}
