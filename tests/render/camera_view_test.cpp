/*
 * The tests check the camera's mapping between screen points and world rays or points, in
 * perspective and orthographic views. They work on plain CameraView values with an explicit screen
 * size, so no world or graphics context is needed. Screen points have y = 0 at the top, and their
 * z is the depth.
 */
#include <gtest/gtest.h>

#include "engine/render/frame/camera_view.h"
#include "engine/render/frame/render_frame.h"

using namespace eng;

namespace {

constexpr float kEps = 1e-4f;
const Vec2 kScreen(800, 600);

void expectNear(const Vec3& a, const Vec3& b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Moved off the origin and turned about two axes, so that a swapped axis or a forgotten offset
// cannot cancel out.
CameraView turnedCamera() {
  CameraView c;
  c.position = {2, 1.5f, -4};
  c.rotation = eulerToQuat({20, 35, 0});
  c.fieldOfView = 70;
  return c;
}

TEST(CameraView, TheCentreRayRunsAlongTheViewAndStartsOnTheNearPlane) {
  const CameraView c = turnedCamera();
  const CameraRay r = c.screenPointToRay(kScreen / 2.f, kScreen);
  expectNear(r.direction, c.forward());
  expectNear(r.origin, c.position + c.forward() * c.nearClip);
}

TEST(CameraView, RaysThroughTheEdgesOpenAtHalfTheFieldOfView) {
  CameraView c;
  c.fieldOfView = 90;
  // Top edge of the screen (y = 0 is the top): 45 degrees up.
  const CameraRay top = c.screenPointToRay({400, 0}, kScreen);
  EXPECT_NEAR(angleBetween(top.direction, kForward), 45, 1e-3);
  EXPECT_GT(top.direction.y, 0);
  // Right edge: the horizontal half-angle follows the aspect ratio.
  const CameraRay right = c.screenPointToRay({800, 300}, kScreen);
  // The vertical half-angle is 45 degrees, whose tangent is 1, so the sideways slope is the aspect
  // ratio itself, 4/3.
  EXPECT_NEAR(right.direction.x / right.direction.z, 800.f / 600.f, 1e-4);
}

TEST(CameraView, ScreenAndWorldPointsRoundTrip) {
  for (bool ortho : {false, true}) {
    CameraView c = turnedCamera();
    c.orthographic = ortho;
    c.orthographicSize = 7;
    for (const Vec3 p : {Vec3(10, 20, 5), Vec3(799, 1, 30), Vec3(400, 300, 0.5f)}) {
      const Vec3 w = c.screenToWorldPoint(p, kScreen);
      // A looser tolerance than kEps, because the values compared are pixels in the hundreds after
      // two conversions.
      expectNear(c.worldToScreenPoint(w, kScreen), p, 2e-3f);
    }
  }
}

TEST(CameraView, AWorldPointOnTheRayProjectsBackToItsPixel) {
  const CameraView c = turnedCamera();
  const CameraRay r = c.screenPointToRay({123, 456}, kScreen);
  const Vec3 s = c.worldToScreenPoint(r.at(9), kScreen);
  EXPECT_NEAR(s.x, 123, 1e-2);
  EXPECT_NEAR(s.y, 456, 1e-2);
}

TEST(CameraView, OrthographicRaysAreParallelAndSpanTheSize) {
  CameraView c;
  c.orthographic = true;
  c.orthographicSize = 10;
  c.position = {0, 50, 0};
  c.rotation = eulerToQuat({90, 0, 0});  // looking straight down
  const CameraRay a = c.screenPointToRay({0, 300}, kScreen), b = c.screenPointToRay({800, 300}, kScreen);
  expectNear(a.direction, Vec3(0, -1, 0));
  expectNear(b.direction, Vec3(0, -1, 0));
  // The size is half the visible height: 10 gives 20 units up and down, and 20 * 4/3 = 26.67
  // across.
  EXPECT_NEAR(b.origin.x - a.origin.x, 2 * 10 * 800.f / 600.f, 1e-3);
  // The screen's top is the camera's up, which looking down is +z.
  const Vec3 ground = c.screenToWorldPoint({400, 0, 50}, kScreen);
  expectNear(ground, Vec3(0, 0, 10), 1e-3f);
}

TEST(CameraView, AViewportRectMovesTheCameraOnTheScreen) {
  CameraView c;
  // The rect is in fractions of the screen. It covers x from 400 to 800 and y from 0 to 300, so
  // its centre is pixel (600, 150).
  c.viewport = {0.5f, 0, 0.5f, 0.5f};  // the top-right quarter
  const CameraRay centre = c.screenPointToRay({600, 150}, kScreen);
  expectNear(centre.direction, kForward);
  EXPECT_FLOAT_EQ(c.aspect(kScreen), 400.f / 300.f);
}

}  // namespace
