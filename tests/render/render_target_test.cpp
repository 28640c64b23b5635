// Cameras drawing into textures, writable textures and cameras laid side by side.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/assets/render_texture.h"
#include "gl_fixture.h"

using namespace eng;

namespace {

// The corners go round the rectangle from (x, y), so neighbours in the array share an edge.
UiQuad screenQuad(float x, float y, float w, float h) {
  UiQuad q;
  q.corners[0] = {x, y};
  q.corners[1] = {x + w, y};
  q.corners[2] = {x + w, y + h};
  q.corners[3] = {x, y + h};
  return q;
}

// The frame holds a pointer to the interface list, so quads that a test pushes after SetUp are
// still drawn.
class RenderTargets : public GlTest {
 protected:
  static constexpr int kW = 320, kH = 180;
  RenderFrame frame_;
  UiDrawList ui_;
  void SetUp() override {
    GlTest::SetUp();
    frame_.width = kW;
    frame_.height = kH;
    ui_.screenWidth = kW;
    ui_.screenHeight = kH;
    frame_.ui = &ui_;
  }
};

TEST_F(RenderTargets, ACameraViewShowsInTheInterfaceByItsId) {
  RenderTexture view(64, 64);
  CameraView rtCamera;
  rtCamera.target = &view;
  rtCamera.background = Color(1, 0, 0);
  CameraView screen;
  screen.background = Color(0, 0, 0);
  // The screen camera stands first although the interface needs the other camera's picture, so the
  // renderer has to draw the texture before the quad that shows it.
  frame_.cameras = {screen, rtCamera};  // order in the list must not matter
  UiQuad q = screenQuad(100, 50, 80, 80);
  q.renderTextureId = view.id();
  ui_.quads.push_back(q);
  UiQuad stale = screenQuad(10, 10, 40, 40);
  stale.renderTextureId = view.id() + 1000;  // no camera draws it: nothing is shown
  ui_.quads.push_back(stale);

  const Picture p = draw(frame_);
  // This is the centre of the first quad, which covers 100 to 180 across and 50 to 130 down. The
  // point (30, 30) is the centre of the stale quad, and (250, 150) lies outside both.
  EXPECT_GT(p.at(140, 90)[0], 240);
  EXPECT_LT(p.at(140, 90)[1], 15);
  EXPECT_LT(p.brightness(30, 30), 5.f);
  EXPECT_LT(p.brightness(250, 150), 5.f);
}

TEST_F(RenderTargets, AWritableTextureIsUploadedAgainOnlyAfterApply) {
  auto tex = std::make_shared<Texture2D>(4, 4);
  tex->fill(Color(0, 0, 1));
  tex->apply();
  frame_.cameras = {CameraView{}};
  UiQuad q = screenQuad(0, 0, kW, kH);
  q.texture = tex.get();
  ui_.quads.push_back(q);
  EXPECT_GT(draw(frame_).at(160, 90)[2], 240);

  // The fill changes only the pixels held by the texture object. The picture on screen stays blue
  // until apply() marks them for upload.
  tex->fill(Color(0, 1, 0));
  EXPECT_GT(draw(frame_).at(160, 90)[2], 240) << "changed pixels show before apply()";
  tex->apply();
  const Picture after = draw(frame_);
  EXPECT_GT(after.at(160, 90)[1], 240);
  EXPECT_LT(after.at(160, 90)[2], 15);
}

// Viewports are fractions of the screen: each half is 160 of the 320 pixels wide, and the sampled
// columns 40 and 280 lie well away from the border between them.
TEST_F(RenderTargets, ViewportsSplitTheScreen) {
  CameraView left, right;
  left.viewport = {0, 0, 0.5f, 1};
  left.background = Color(1, 1, 1);
  right.viewport = {0.5f, 0, 0.5f, 1};
  right.background = Color(0, 0, 0);
  frame_.cameras = {left, right};
  const Picture p = draw(frame_);
  EXPECT_GT(p.brightness(40, 90), 240.f);
  EXPECT_LT(p.brightness(280, 90), 5.f);
}

TEST_F(RenderTargets, EmissionShowsOnlyWithItsKeyword) {
  Mesh cube = Mesh::box();
  Material glow("glow");
  // Black surface colour and a frame without lights leave emission as the only source of green.
  glow.color = Color(0, 0, 0);
  glow.emissionColor = Color(0, 1, 0);
  CameraView cam;
  cam.position = {0, 0, -3};
  frame_.cameras = {cam};
  frame_.items = {{&cube, 0, &glow, Mat4(1)}};
  EXPECT_LT(draw(frame_).at(160, 90)[1], 10);
  // The frame refers to the material by pointer, so the next draw sees the keyword without the
  // items being built again.
  glow.enableKeyword(Material::kEmissionKeyword);
  EXPECT_GT(draw(frame_).at(160, 90)[1], 200);
}

}  // namespace

namespace {

// A white wall straight ahead, `distance` metres off, in fog that hides everything past about
// five and a half metres (a density of 1 starting at the camera lets 1/256 of the light through
// there).
class FoggedWall : public RenderTargets {
 protected:
  Mesh wall_ = Mesh::box({20, 20, 0.1f});
  // Unlit, so the wall is white without any light in the frame and only the fog can change its
  // colour.
  Material white_{"white", Shading::Unlit};
  RendererData pipeline_;
  CameraView cam_;
  void SetUp() override {
    RenderTargets::SetUp();
    frame_.ui = nullptr;
    pipeline_.features.push_back({"Fog", true, makeFogMaterial(Color(0.2f, 0.4f, 0.6f), 1.f, 0.f)});
    cam_.farClip = 100;
    cam_.background = Color(0, 0, 0);
    // The camera is copied into the frame, so its fields have to be set before this line. The
    // pipeline goes in by pointer, and later changes to its features reach the next draw.
    frame_.cameras = {cam_};
    frame_.pipeline = &pipeline_;
  }
  // Draws the wall alone at the given distance, leaves the pixels in picture_ for the caller and
  // returns the counts. Each call overwrites the picture, so read it before drawing again.
  FrameStats drawAt(float distance) {
    frame_.items = {{&wall_, 0, &white_, glm::translate(Mat4(1), Vec3(0, 0, distance))}};
    const FrameStats s = renderer_->renderFrame(frame_);
    EXPECT_TRUE(renderer_->readScreen(picture_.rgba, picture_.width, picture_.height));
    return s;
  }
  Picture picture_;
};

TEST_F(FoggedWall, NearItShowsThroughAndPastTheFogsReachOnlyTheFogIsDrawn) {
  const int nearCalls = drawAt(1).drawCalls;
  const uint8_t* near = picture_.at(kW / 2, kH / 2);
  EXPECT_GT(near[0], 120) << "a metre off, most of the white comes through";

  // 30 m is well inside the camera's own far clip of 100 but far beyond the five and a half metres
  // the fog lets through, so it must be the fog that drops the wall's draw call.
  const int farCalls = drawAt(30).drawCalls;
  EXPECT_EQ(farCalls, nearCalls - 1) << "the far plane stops where the fog is opaque";
  // Where nothing is drawn the screen is the fog's colour, not the camera's black, and the
  // same across the picture.
  for (const auto& [x, y] : {std::pair{kW / 2, kH / 2}, std::pair{10, 10}, std::pair{kW - 10, kH - 10}}) {
    const uint8_t* px = picture_.at(x, y);
    // The fog's red, green and blue rise as 0.2, 0.4, 0.6. Checking their order, not exact values,
    // recognises the fog without depending on how colours are converted for the screen.
    EXPECT_LT(px[0], px[1]) << x << "," << y;
    EXPECT_LT(px[1], px[2]) << x << "," << y;
    EXPECT_GT(px[2], 100) << x << "," << y;
  }

  pipeline_.features.clear();
  // The same count as the near draw with fog also means that the fog itself adds nothing to the
  // number of draw calls.
  EXPECT_EQ(drawAt(30).drawCalls, nearCalls) << "without fog the far wall is drawn";
  EXPECT_GT(picture_.at(kW / 2, kH / 2)[0], 200);
}

}  // namespace
