#include "engine/render/frame/occlusion_buffer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/frame/camera_view.h"

namespace eng {
namespace {

// A camera at the origin looking down +z, and a 4 m square wall facing it 5 m away.
struct Corridor {
  CameraView camera;
  Mesh wall = Mesh::quad();
  Mat4 viewProj{1};
  OcclusionBuffer buffer;

  explicit Corridor(const Mat4& wallPlace = glm::translate(Mat4(1), Vec3(0, 0, 5)) * glm::scale(Mat4(1), Vec3(4, 4, 1))) {
    camera.nearClip = 0.1f;
    camera.farClip = 100;
    viewProj = camera.projectionMatrix(16.f / 9) * camera.viewMatrix();
    buffer.begin(viewProj, camera.nearClip);
    buffer.addOccluder(wall, 0, wallPlace);
    buffer.finish();
  }
};

BoundingBox box(const Vec3& centre, float size) { return BoundingBox::fromCenterSize(centre, Vec3(size)); }

TEST(OcclusionBuffer, HidesOnlyWhatLiesWhollyBehindAWall) {
  const Corridor c;
  struct Case {
    const char* what;
    BoundingBox bounds;
    bool hidden;
  } cases[] = {
      {"behind the wall", box({0, 0, 10}, 1), true},
      {"far behind the wall", box({0.5f, -0.5f, 60}, 4), true},
      {"beside the wall", box({8, 0, 10}, 1), false},
      {"across the wall's outline, seen from the camera", box({4.5f, 0, 10}, 1), false},
      {"in front of the wall", box({0, 0, 3}, 1), false},
      {"round the camera", box({0, 0, 0}, 1), false},
  };
  for (const Case& k : cases) EXPECT_EQ(c.buffer.hidden(k.bounds), k.hidden) << k.what;
}

TEST(OcclusionBuffer, AWallSeenFromBehindHidesNothing) {
  // Surfaces are drawn one side only: from behind, the wall is not there.
  const Corridor c(glm::translate(Mat4(1), Vec3(0, 0, 5)) * glm::rotate(Mat4(1), glm::radians(180.f), Vec3(0, 1, 0)) *
                   glm::scale(Mat4(1), Vec3(4, 4, 1)));
  EXPECT_FALSE(c.buffer.hidden(box({0, 0, 10}, 1)));
}

TEST(OcclusionBuffer, AWallReachingPastTheCameraStillHides) {
  // Tilted so that its lower edge lies behind the camera: only the part in front is drawn.
  const Corridor c(glm::translate(Mat4(1), Vec3(0, 0, 4)) * glm::rotate(Mat4(1), glm::radians(-60.f), Vec3(1, 0, 0)) *
                   glm::scale(Mat4(1), Vec3(40, 40, 1)));
  EXPECT_TRUE(c.buffer.hidden(box({0, 0, 30}, 1)));
  EXPECT_GT(c.buffer.occluderTriangles(), 0);
}

}  // namespace
}  // namespace eng
