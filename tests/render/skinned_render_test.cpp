// A mesh bent by bones on the GPU looks as the same mesh moved there by hand, in the picture and
// in the flashlight's shadow.
#include <glm/gtc/matrix_transform.hpp>

#include "gl_fixture.h"

using namespace eng;

namespace {

// Draws one scene twice, with posts placed by bone matrices and then with unskinned boxes placed
// by the item matrix alone, and counts the pixels that differ. SetUp fills the shared frame with a
// camera, a black background and a shadow-casting spot light. drawPosts replaces the frame's items
// on each call, so the two pictures differ in nothing but the posts. A shadow cast from the unbent
// shape would raise the count just as a misplaced post would.
class SkinnedRender : public GlTest {
 protected:
  static constexpr int kW = 320, kH = 180;
  Mesh floor_ = Mesh::box({12, 0.2f, 12});
  Material stone_{"stone"};
  RenderFrame frame_;

  void SetUp() override {
    GlTest::SetUp();
    frame_.width = kW;
    frame_.height = kH;
    CameraView cam;
    cam.position = {0, 1.6f, -5};
    cam.background = Color(0, 0, 0);
    frame_.cameras = {cam};
    LightDesc torch;
    torch.type = LightType::Spot;
    torch.position = {0.5f, 2.5f, -4};
    torch.direction = glm::normalize(Vec3(0, -0.5f, 1));
    torch.intensity = 6;
    torch.range = 15;
    torch.spotAngle = 80;
    torch.shadows = true;
    frame_.lights = {torch};
  }

  // A post whose lower half follows bone 0 and upper half bone 1, or both halves each bone by
  // `share`.
  static Mesh post(float share) {
    Mesh m = Mesh::box({0.4f, 1.6f, 0.4f});
    m.skin.resize(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      const bool upper = m.vertices[i].position.y > 0;
      m.skin[i].joints = {0, 1, 0, 0};
      // A share of 0 ties each vertex wholly to one bone, while 0.5 gives both bones half. The
      // weights sum to 1 either way, so the blend adds no scaling.
      m.skin[i].weights = share > 0 ? Vec4(share, 1 - share, 0, 0) : (upper ? Vec4(0, 1, 0, 0) : Vec4(1, 0, 0, 0));
    }
    m.changed();
    return m;
  }

  Picture drawPosts(const std::vector<DrawItem>& posts) {
    frame_.items = {{&floor_, 0, &stone_, glm::translate(Mat4(1), Vec3(0, -0.1f, 2))}};
    frame_.items.insert(frame_.items.end(), posts.begin(), posts.end());
    return draw(frame_);
  }

  static int differing(const Picture& a, const Picture& b) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += std::abs(a.brightness(x, y) - b.brightness(x, y)) > 2;
    return n;
  }
};

TEST_F(SkinnedRender, BonesPlaceTheMeshAsItsMatrixWould) {
  const Mat4 at = glm::translate(Mat4(1), Vec3(0, 0.8f, 2));
  // Under equal weights the moves of -1.2 and 1.2 along x average to 0, so the third case expects
  // plain `at`.
  const Mat4 left = glm::translate(Mat4(1), Vec3(-1.2f, 0, 0)), right = glm::translate(Mat4(1), Vec3(1.2f, 0, 0));
  const Mat4 tilt = glm::rotate(Mat4(1), 0.5f, Vec3(0, 0, 1));
  Mesh split = post(0), halves = post(0.5f), rigid = Mesh::box({0.4f, 1.6f, 0.4f});
  const std::vector<Mat4> bothLeft{left, left}, apart{left, right}, tilted{tilt, tilt};
  struct Case {
    const char* name;
    const Mesh* mesh;
    const std::vector<Mat4>* bones;
    Mat4 expected;  // where the rigid post stands for the same picture
  };
  // Bones act in the mesh's own space, before the item's matrix, hence `at * tilt`; `tilt * at`
  // would swing the post about the world's origin.
  for (const Case& c : {Case{"both bones moved", &split, &bothLeft, at * left},
                        Case{"turned", &split, &tilted, at * tilt},
                        Case{"half and half between two moves", &halves, &apart, at}}) {
    Material clay{"clay"};
    const Picture skinned = drawPosts({{c.mesh, 0, &clay, at, 0, true, c.bones}});
    const Picture moved = drawPosts({{&rigid, 0, &clay, c.expected}});
    EXPECT_EQ(differing(skinned, moved), 0) << c.name;
    // Two black pictures would match as well, so the scene must also be lit.
    EXPECT_GT(skinned.meanBrightness(0, 0, kW, kH), 5.f) << c.name;
  }
}

TEST_F(SkinnedRender, TwoFiguresOfOneMeshEachTakeTheirOwnBones) {
  Mesh split = post(0), rigid = Mesh::box({0.4f, 1.6f, 0.4f});
  Material clay{"clay"};
  const Mat4 a = glm::translate(Mat4(1), Vec3(-1, 0.8f, 2)), b = glm::translate(Mat4(1), Vec3(1, 0.8f, 2));
  const Mat4 up = glm::translate(Mat4(1), Vec3(0, 0.5f, 0));
  const std::vector<Mat4> still{Mat4(1), Mat4(1)}, raised{up, up};
  // Both items share a mesh within one frame; if the second were drawn with the first's bones, it
  // would stand 0.5 too low.
  const Picture skinned = drawPosts({{&split, 0, &clay, a, 0, true, &still}, {&split, 0, &clay, b, 0, true, &raised}});
  const Picture moved = drawPosts({{&rigid, 0, &clay, a}, {&rigid, 0, &clay, b * up}});
  EXPECT_EQ(differing(skinned, moved), 0);
}

}  // namespace
