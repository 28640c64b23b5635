// Copies of one mesh drawn in one call: fewer calls, the same picture.
#include <glm/gtc/matrix_transform.hpp>

#include "gl_fixture.h"

using namespace eng;

namespace {

class CopiesRender : public GlTest {
 protected:
  static constexpr int kW = 320, kH = 180;
  Mesh floor_ = Mesh::box({12, 0.2f, 12});
  Mesh post_ = Mesh::box({0.3f, 1.5f, 0.3f});
  Material stone_{"stone"};
  std::vector<std::unique_ptr<Material>> own_;  // a material of its own for each post
  RenderFrame frame_;

  void SetUp() override {
    GlTest::SetUp();
    frame_.width = kW;
    frame_.height = kH;
    CameraView cam;
    cam.position = {3, 1.6f, -5};
    cam.background = Color(0, 0, 0);
    frame_.cameras = {cam};
    LightDesc lamp;
    lamp.position = {4, 2.5f, 0};
    lamp.intensity = 3;
    lamp.range = 8;
    LightDesc torch;
    torch.type = LightType::Spot;
    torch.position = {3.3f, 1.4f, -5};
    torch.direction = glm::normalize(Vec3(0, -0.2f, 1));
    torch.intensity = 6;
    torch.range = 15;
    torch.spotAngle = 70;
    torch.shadows = true;
    frame_.lights = {lamp, torch};
  }

  // A row of posts on the floor, of one material or of a material each.
  void placePosts(bool shareMaterial) {
    frame_.items = {{&floor_, 0, &stone_, glm::translate(Mat4(1), Vec3(3, -0.1f, 2))}};
    own_.clear();
    for (int i = 0; i < 5; ++i) {
      own_.push_back(std::make_unique<Material>("stone"));
      // Turned and stretched differently, so that each copy's normals need its own matrix.
      Mat4 world = glm::translate(Mat4(1), Vec3(1.f + i, 0.75f, 1.f + 0.5f * i));
      world = glm::rotate(world, 0.4f * i, Vec3(0, 1, 0));
      world = glm::scale(world, Vec3(1, 1 + 0.2f * i, 1));
      frame_.items.push_back({&post_, 0, shareMaterial ? &stone_ : own_.back().get(), world});
    }
  }
};

TEST_F(CopiesRender, CopiesOfAMeshTakeOneCallAndLookAsTheyDoDrawnOneByOne) {
  placePosts(false);
  const int oneByOne = renderer_->renderFrame(frame_).drawCalls;
  const Picture apart = draw(frame_);
  placePosts(true);
  const int together = renderer_->renderFrame(frame_).drawCalls;
  const Picture copies = draw(frame_);
  // The shadow map draws the posts together either way: only their surfaces' calls differ.
  EXPECT_EQ(together, oneByOne - 4);

  ASSERT_EQ(apart.rgba.size(), copies.rgba.size());
  int differing = 0;
  float lit = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      lit = std::max(lit, copies.brightness(x, y));
      if (std::abs(apart.brightness(x, y) - copies.brightness(x, y)) > 2) ++differing;
    }
  EXPECT_GT(lit, 60.f) << "the posts are lit";
  EXPECT_EQ(differing, 0);
}

// Getting ready for a scene draws every form of every draw somewhere unseen: what is drawn
// after it is what was drawn before it, to the bit, with the flashlight's reach, the copies
// and the post-processing as they were.
TEST_F(CopiesRender, AFramePreparedForLooksAsItDidBefore) {
  placePosts(true);
  PostProfile look;
  look.add<Bloom>().intensity.override(0.5f);
  look.add<Vignette>().intensity.override(0.4f);
  frame_.volumes = {{&look}};
  frame_.cameras.front().postProcessing = true;
  const Picture before = draw(frame_);
  renderer_->prepare(frame_);
  const Picture after = draw(frame_);
  ASSERT_EQ(before.rgba.size(), after.rgba.size());
  EXPECT_TRUE(before.rgba == after.rgba);
}

}  // namespace
