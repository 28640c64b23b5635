// The lit corridor, drawn for real on the offscreen GL context.
#include <gmock/gmock.h>

#include "engine/render/preview_corridor.h"
#include "gl_fixture.h"

using namespace eng;

namespace {

class CorridorRender : public GlTest {
 protected:
  static constexpr int kW = 320, kH = 180;
  RenderFrame frame_;
  PreviewCorridor corridor_{RenderAssets::global()};
  void SetUp() override {
    GlTest::SetUp();
    corridor_.fill(frame_, kW, kH, 1.f);
  }
};

TEST_F(CorridorRender, ShowsALitCorridorDarkAtTheCorners) {
  const Picture p = draw(frame_);
  ASSERT_EQ(p.width, kW);
  ASSERT_EQ(p.height, kH);
  EXPECT_GT(p.meanBrightness(0, 0, kW, kH), 8.f) << "the picture is black";

  // Where the flashlight's axis meets the floor.
  const auto spotLight = std::find_if(frame_.lights.begin(), frame_.lights.end(), [](auto& l) { return l.type == LightType::Spot; });
  ASSERT_NE(spotLight, frame_.lights.end());
  const LightDesc& torch = *spotLight;
  const float t = -torch.position.y / torch.direction.y;
  const Vec3 spot = frame_.cameras[0].worldToScreenPoint(torch.position + torch.direction * t, Vec2(kW, kH));
  ASSERT_GT(spot.z, 0);
  const int sx = static_cast<int>(spot.x), sy = static_cast<int>(spot.y);
  ASSERT_TRUE(sx > 10 && sx < kW - 10 && sy > 10 && sy < kH - 10) << sx << "," << sy;
  const float lit = p.meanBrightness(sx - 8, sy - 8, sx + 8, sy + 8);
  const float corners = (p.meanBrightness(0, 0, 16, 16) + p.meanBrightness(kW - 16, 0, kW, 16) +
                         p.meanBrightness(0, kH - 16, 16, kH) + p.meanBrightness(kW - 16, kH - 16, kW, kH)) / 4;
  EXPECT_GT(lit, corners * 2.5f + 10) << "lit spot " << lit << ", corners " << corners;
}

TEST_F(CorridorRender, DrawsTheInterfaceOverTheScene) {
  const Picture p = draw(frame_);
  // The gauge is laid out for 1280 x 720; this screen is a quarter of that each way.
  const float s = static_cast<float>(kW) / 1280;
  const int gx = static_cast<int>((PreviewCorridor::kGaugeX + PreviewCorridor::kGaugeWidth / 2) * s);
  const int gy = static_cast<int>((PreviewCorridor::kGaugeY + PreviewCorridor::kGaugeHeight / 2) * s);
  const uint8_t* px = p.at(gx, gy);
  const Color c = PreviewCorridor::gaugeColor();
  EXPECT_NEAR(px[0], c.r * 255, 6);
  EXPECT_NEAR(px[1], c.g * 255, 6);
  EXPECT_NEAR(px[2], c.b * 255, 6);
}

TEST_F(CorridorRender, ReportsDrawCallsAndWhatTheCameraSaw) {
  const FrameStats& s = renderer_->renderFrame(frame_);
  EXPECT_GT(s.drawCalls, 10);
  EXPECT_GT(s.triangles, 100);
  EXPECT_EQ(s.camerasDrawn, 1);
  ASSERT_EQ(s.itemVisible.size(), frame_.items.size());
  const auto seen = std::count(s.itemVisible.begin(), s.itemVisible.end(), 1);
  EXPECT_GT(seen, 0);
}

TEST_F(CorridorRender, DrainedColourLeavesGrey) {
  PostProfile drained;
  drained.add<ColorAdjustments>().saturation.override(-100);
  frame_.volumes.push_back({&drained, true, {}, 0, 1, 10});
  frame_.ui = nullptr;
  const Picture p = draw(frame_);
  for (int y = 20; y < kH; y += 40)
    for (int x = 20; x < kW; x += 40) {
      const uint8_t* px = p.at(x, y);
      // Grain adds the same to every channel, so grey stays grey.
      EXPECT_NEAR(px[0], px[1], 3) << x << "," << y;
      EXPECT_NEAR(px[1], px[2], 3) << x << "," << y;
    }
}

TEST_F(CorridorRender, FogSwitchedOffShowsTheFarEndClearer) {
  frame_.ui = nullptr;
  frame_.volumes.clear();  // no grain, so the two pictures differ only by the fog
  const Picture fogged = draw(frame_);
  RendererData clear;
  frame_.pipeline = &clear;
  const Picture plain = draw(frame_);
  // Around the far lamp: fog lifts the dark towards its colour and hides the glow a little;
  // either way the pictures must differ there.
  const int cx = kW / 2, cy = kH / 3;
  float diff = 0;
  for (int y = cy - 10; y < cy + 10; ++y)
    for (int x = cx - 10; x < cx + 10; ++x) diff += std::abs(fogged.brightness(x, y) - plain.brightness(x, y));
  EXPECT_GT(diff / 400, 1.f);
}

// The glow and the vignette share a pass: each must look the same whether the other is on.
TEST_F(CorridorRender, TheGlowAndTheVignetteEachShowWhetherOrNotTheOtherIsOn) {
  frame_.ui = nullptr;
  auto picture = [&](float vignette, float bloom, float threshold) {
    PostProfile profile;
    if (vignette > 0) profile.add<Vignette>().intensity.override(vignette);
    if (bloom > 0) {
      auto& b = profile.add<Bloom>();
      b.intensity.override(bloom);
      b.threshold.override(threshold);
    }
    frame_.volumes = {{&profile}};
    return draw(frame_);
  };
  auto corners = [](const Picture& p) {
    return (p.meanBrightness(0, 0, 24, 24) + p.meanBrightness(kW - 24, 0, kW, 24) + p.meanBrightness(0, kH - 24, 24, kH) +
            p.meanBrightness(kW - 24, kH - 24, kW, kH)) / 4;
  };
  const Picture plain = picture(0, 0, 0), vignetted = picture(0.6f, 0, 0);
  // Nothing in the corridor is bright enough to pass this threshold, so the glow adds nothing.
  const Picture vignettedWithGlowOn = picture(0.6f, 1, 1000);
  EXPECT_LT(corners(vignetted), corners(plain) * 0.8f);
  EXPECT_NEAR(corners(vignettedWithGlowOn), corners(vignetted), 1.f);
  EXPECT_NEAR(vignettedWithGlowOn.meanBrightness(0, 0, kW, kH), vignetted.meanBrightness(0, 0, kW, kH), 0.5f);

  // Round the far lamp the glow spreads light; in the dark corners it adds next to none.
  const Picture glowing = picture(0, 1, 1), glowingVignetted = picture(0.6f, 1, 1);
  const int cx = kW / 2, cy = kH / 3;
  const float gain = glowing.meanBrightness(cx - 20, cy - 20, cx + 20, cy + 20) - plain.meanBrightness(cx - 20, cy - 20, cx + 20, cy + 20);
  EXPECT_GT(gain, 2.f);
  EXPECT_LT(corners(glowing) - corners(plain), gain / 4);
  EXPECT_LT(corners(glowingVignetted), corners(glowing) * 0.8f);
}

}  // namespace

namespace {
// The correlation of a picture's brightness with itself moved `shift` pixels to the right, over
// the middle of the picture.
template <class Picture>
float correlation(const Picture& p, int shift) {
  double sum = 0, sumSq = 0, cross = 0;
  int n = 0;
  for (int y = p.height / 4; y < 3 * p.height / 4; ++y)
    for (int x = p.width / 4; x < 3 * p.width / 4; ++x) {
      const double a = p.brightness(x, y), b = p.brightness(x + shift, y);
      sum += a;
      sumSq += a * a;
      cross += a * b;
      ++n;
    }
  const double mean = sum / n, variance = sumSq / n - mean * mean;
  return variance > 0 ? static_cast<float>((cross / n - mean * mean) / variance) : 1.f;
}

template <class Picture>
Picture difference(const Picture& a, const Picture& b) {
  Picture d = a;
  for (size_t i = 0; i < d.rgba.size(); ++i) d.rgba[i] = static_cast<uint8_t>(std::clamp(128 + a.rgba[i] - b.rgba[i], 0, 255));
  return d;
}
}  // namespace

// A phone-sized screen: noise made with float tricks runs out of precision at its pixel numbers and
// shows as a steady grid.
class PhoneScreenRender : public GlTest {
 protected:
  static constexpr int kW = 1920, kH = 1080;
  static void SetUpTestSuite() { openWindow(kW, kH); }
  RenderFrame frame_;
  PreviewCorridor corridor_{RenderAssets::global()};
  void SetUp() override {
    GlTest::SetUp();
    corridor_.fill(frame_, kW, kH, 1.f);
  }
};

TEST_F(PhoneScreenRender, FilmGrainChangesEveryFrameAtScreenResolutionWithoutAPattern) {
  PostProfile grainy;
  auto& grain = grainy.add<FilmGrain>();
  grain.intensity.override(1);
  grain.response.override(0);
  frame_.volumes = {{&grainy, true, {}, 0, 1, 10}};
  frame_.ui = nullptr;
  frame_.renderScale = 0.5f;  // the 3D view at half size, as on a software renderer
  frame_.time = 1000;
  const Picture first = draw(frame_);
  frame_.time += 1 / 240.f;  // the next frame at 240 frames a second
  const Picture next = draw(frame_);
  ASSERT_EQ(first.width, kW);
  const Picture change = difference(first, next);
  // What stays of two frames' difference is the grain alone: the scene is the same.
  double moved = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) moved += std::abs(change.brightness(x, y) - 128);
  EXPECT_GT(moved / (kW * kH), 4) << "a new grain each frame";
  // Pixel by pixel (not in the 3D view's double pixels), and no period along a row.
  for (int shift : {1, 2, 3, 4, 5, 7, 8, 16}) EXPECT_LT(std::abs(correlation(change, shift)), 0.15f) << "shift " << shift;
}
