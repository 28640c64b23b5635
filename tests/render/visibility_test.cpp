/*
 * Checks which items and particle systems markVisible flags as seen by a frame's cameras, with no
 * GPU involved. Each test adds cubes to the fixture's frame, adjusts its cameras and compares the
 * flags, which come back in the order the items were added. The last test reaches the same result
 * through the null renderer.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/assets/render_texture.h"
#include "engine/render/frame/renderer.h"

using namespace eng;

namespace {

Mat4 at(const Vec3& p) { return glm::translate(Mat4(1), p); }

class Visibility : public ::testing::Test {
 protected:
  Mesh cube_ = Mesh::box();
  Material material_;
  RenderFrame frame_;
  void SetUp() override {
    frame_.width = 640;
    frame_.height = 480;
    frame_.cameras.push_back(CameraView{});  // at the origin, looking along +z
  }
  void put(const Vec3& p, int layer = 0) { frame_.items.push_back({&cube_, 0, &material_, at(p), layer}); }
  std::vector<uint8_t> visible() {
    FrameStats s;
    markVisible(frame_, s);
    return s.itemVisible;
  }
};

TEST_F(Visibility, OnlyWhatIsInsideTheViewVolumeIsSeen) {
  put({0, 0, 10});     // straight ahead
  put({0, 0, -10});    // behind
  put({50, 0, 10});    // far off to the side
  put({0, 0, 2000});   // beyond the far plane
  // The cube spans z from -0.4 to 0.6, so part of it is behind the camera and part in front.
  put({0, 0, 0.1f});   // straddling the near plane
  EXPECT_EQ(visible(), (std::vector<uint8_t>{1, 0, 0, 0, 1}));
}

TEST_F(Visibility, AThingAtTheEdgeCountsWhenAnyPartIsInside) {
  // A 60 degree view at 4:3 has its right edge at x = 0.77 z: 8.08 at the cubes' far faces.
  put({8.1f, 0, 10});  // the near left edge of its far face is just inside
  // Its left side is at 8.7 - 0.5 = 8.2, past 8.08. The cube at 8.1 starts at 7.6, which is
  // outside at its near face (0.77 * 9.5 = 7.3) but inside at its far one.
  put({8.7f, 0, 10});  // wholly outside
  EXPECT_EQ(visible(), (std::vector<uint8_t>{1, 0}));
}

TEST_F(Visibility, TheCullingMaskHidesLayers) {
  // Clears bit 5 alone, so the two cubes at the same place differ only by layer.
  frame_.cameras[0].cullingMask = ~(1u << 5);
  put({0, 0, 10}, 5);
  put({0, 0, 10}, 4);
  EXPECT_EQ(visible(), (std::vector<uint8_t>{0, 1}));
}

TEST_F(Visibility, AnyCameraIsEnough) {
  RenderTexture view(128, 128);
  CameraView back;
  back.rotation = eulerToQuat({0, 180, 0});
  back.target = &view;
  frame_.cameras.push_back(back);
  put({0, 0, -10});
  // With the forward camera gone, only the one drawing to a texture can see the cube.
  frame_.cameras.erase(frame_.cameras.begin());
  EXPECT_EQ(visible(), (std::vector<uint8_t>{1}));
  frame_.cameras.clear();
  EXPECT_EQ(visible(), (std::vector<uint8_t>{0})) << "with no camera nothing is seen";
}

TEST_F(Visibility, ParticlesAreSeenByWhereTheyAre) {
  ParticleSimulation sparks;
  sparks.settings.worldSpace = true;
  sparks.settings.startSpeed = 0;
  sparks.emit(3, at({0, 0, -20}));
  sparks.simulate(0.01f, Mat4(1));
  frame_.particles.push_back({&sparks, &material_});
  FrameStats s;
  markVisible(frame_, s);
  EXPECT_EQ(s.particlesVisible, std::vector<uint8_t>{0});
  frame_.cameras[0].rotation = eulerToQuat({0, 180, 0});
  // The same stats are filled again; the old flag must be replaced, not added to.
  markVisible(frame_, s);
  EXPECT_EQ(s.particlesVisible, std::vector<uint8_t>{1});
}

TEST_F(Visibility, TheNullRendererStillWorksItOut) {
  put({0, 0, 10});
  put({0, 0, -10});
  auto r = makeNullRenderer();
  EXPECT_FALSE(r->hasGpu());
  const FrameStats& s = r->renderFrame(frame_);
  EXPECT_EQ(s.itemVisible, (std::vector<uint8_t>{1, 0}));
  EXPECT_EQ(s.drawCalls, 0);
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  EXPECT_FALSE(r->readScreen(pixels, w, h));
}

}  // namespace
