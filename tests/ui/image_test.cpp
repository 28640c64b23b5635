/*
 * Checks how images become quads in the draw list: corners in pixels, texture coordinates, colours
 * and drawing order. The fixture puts one image on a canvas element; the tests change its fields,
 * call draw() and read the list that comes back. Elements are placed with y up, while quad corners
 * count y down from the top of the screen, hence the 1080 - y in the expected values. The corners
 * of an upright rectangle run clockwise from the top left: 0 top left, 1 top right, 2 bottom
 * right, 3 bottom left.
 */
#include <gtest/gtest.h>

#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "ui_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {
// A 200 x 100 image in the middle of a 1920 x 1080 screen: x 860..1060, y 490..590 (y up).
struct Images : UiFixture {
  UiElement& e = add({0, 0}, {200, 100}, "bar");
  UiImage image;
  Texture2D texture{4, 4, "bar"};
  Images() {
    e.setGraphic(&image);
    // The empty deleter lets the sprite hold a shared_ptr to a texture that is a member of the
    // fixture. The default deleter would call delete on memory that never came from new.
    image.sprite = std::make_shared<UiSprite>(UiSprite{std::shared_ptr<const Texture2D>(&texture, [](const Texture2D*) {}), {0, 0}, {1, 1}, "bar"});
  }
};
}  // namespace

TEST_F(Images, SimpleImageIsOneQuadInScreenPixelsFromTheTop) {
  UiDrawList list = draw();
  EXPECT_EQ(list.screenWidth, 1920);
  ASSERT_EQ(list.quads.size(), 1u);
  const UiQuad& q = list.quads[0];
  expectNear(q.corners[0], {860, 1080 - 590});
  expectNear(q.corners[2], {1060, 1080 - 490});
  EXPECT_EQ(q.texture, &texture);
}

// The texture is cut along with the quad, not squeezed into it. A quarter of the 200 wide bar is
// 50 pixels: from origin 0 it keeps x 860..910 with u 0..0.25, from origin 1 x 1010..1060 with u
// 0.75..1.
TEST_F(Images, FillAmountCutsTheQuadAndItsTextureFromTheOrigin) {
  image.type = UiImage::Type::Filled;
  struct Case {
    UiFillMethod method;
    int origin;
    float amount;
    Vec2 lo, hi;      // screen rect (y up)
    Vec2 uvLo, uvHi;
  } cases[] = {
      {UiFillMethod::Horizontal, 0, 0.25f, {860, 490}, {910, 590}, {0, 0}, {0.25f, 1}},
      {UiFillMethod::Horizontal, 1, 0.25f, {1010, 490}, {1060, 590}, {0.75f, 0}, {1, 1}},
      {UiFillMethod::Vertical, 0, 0.5f, {860, 490}, {1060, 540}, {0, 0}, {1, 0.5f}},
      {UiFillMethod::Vertical, 1, 0.5f, {860, 540}, {1060, 590}, {0, 0.5f}, {1, 1}},
      {UiFillMethod::Radial360, 0, 1.f, {860, 490}, {1060, 590}, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    UiDrawList list = draw();
    ASSERT_EQ(list.quads.size(), 1u);
    const UiQuad& q = list.quads[0];
    expectNear(q.corners[3], {c.lo.x, 1080 - c.lo.y});
    expectNear(q.corners[1], {c.hi.x, 1080 - c.hi.y});
    expectNear(q.uvMin, c.uvLo);
    expectNear(q.uvMax, c.uvHi);
  }
  image.fillAmount = -1;  // read as nothing
  EXPECT_TRUE(draw().quads.empty());
}

TEST_F(Images, RadialFillSweepsQuarterByQuarterWithCornerUvs) {
  image.type = UiImage::Type::Filled;
  image.fillMethod = UiFillMethod::Radial360;  // from the bottom, clockwise
  // 0.375 of a turn is 1.5 quarters, so the sweep gives one whole piece and one half-swept piece.
  image.fillAmount = 0.375f;
  UiDrawList list = draw();
  ASSERT_EQ(list.quads.size(), 2u);
  for (const UiQuad& q : list.quads) {
    EXPECT_TRUE(q.hasCornerUvs);
    expectNear(q.corners[0], {960, 540});  // every piece starts at the centre
  }
  // First quarter: bottom middle, through the bottom-left corner, to the left middle.
  expectNear(list.quads[0].cornerUvs[1], {0.5f, 0});
  expectNear(list.quads[0].cornerUvs[2], {0, 0});
  expectNear(list.quads[0].cornerUvs[3], {0, 0.5f});
  // Second quarter, half swept: from the left middle up to the top-left corner.
  expectNear(list.quads[1].cornerUvs[3], {0, 1});
  // Half a quarter ends exactly on the corner although the bar is twice as wide as it is high, so
  // the sweep is measured on the square of texture coordinates, not as an angle on the screen.
  expectNear(list.quads[1].corners[3], {860, 1080 - 590});
}

TEST_F(Images, ColourTimesCanvasGroupAlphaAndHiddenParts) {
  image.color = {1, 0, 0, 0.5f};
  UiCanvasGroup group;
  group.alpha = 0.5f;
  canvas.root().setGroup(&group);
  ASSERT_EQ(draw().quads.size(), 1u);
  // The image's alpha 0.5 times the group's 0.5 gives 0.25. The group fades alpha alone, so red
  // stays 1.
  EXPECT_FLOAT_EQ(draw().quads[0].color.a, 0.25f);
  EXPECT_FLOAT_EQ(draw().quads[0].color.r, 1);
  group.alpha = 0;
  EXPECT_TRUE(draw().quads.empty());
  group.alpha = 1;
  e.active = false;
  EXPECT_TRUE(draw().quads.empty());
}

TEST_F(Images, DrawingOrderFollowsTheTreeAndCanvasSortOrder) {
  UiImage childImage, otherImage;
  UiElement& child = add(e, {0, 0}, {10, 10}, "child");
  child.setGraphic(&childImage);
  UiCanvas overlay;
  overlay.sortOrder = 5;
  UiElement& top = add(overlay.root(), {0, 0}, {10, 10}, "top");
  top.setGraphic(&otherImage);
  ui.setCanvases({&overlay, &canvas});  // added first, drawn last
  childImage.color = {0, 1, 0, 1};
  otherImage.color = {0, 0, 1, 1};
  UiDrawList list = draw();
  ASSERT_EQ(list.quads.size(), 3u);
  // The bar is known by its texture and the other two by their colours: parent, then its child,
  // then the canvas with the higher sort order.
  EXPECT_EQ(list.quads[0].texture, &texture);
  EXPECT_EQ(list.quads[1].color, Color(0, 1, 0, 1));
  EXPECT_EQ(list.quads[2].color, Color(0, 0, 1, 1));
}

TEST_F(Images, RawImageShowsItsUvRectAndRenderTexture) {
  UiRawImage raw;
  e.setGraphic(&raw);
  raw.renderTextureId = 7;
  // The rectangle is a position and a size, so it covers u from 0.5 to 0.5 + 0.5 = 1, the right
  // half of the texture.
  raw.uvRect = {{0.5f, 0}, {0.5f, 1}};
  UiDrawList list = draw();
  ASSERT_EQ(list.quads.size(), 1u);
  EXPECT_EQ(list.quads[0].renderTextureId, 7u);
  expectNear(list.quads[0].uvMin, {0.5f, 0});
  expectNear(list.quads[0].uvMax, {1, 1});
  EXPECT_EQ(image.element(), nullptr);  // the element shows one graphic at a time
}

TEST_F(Images, AClippingParentCropsItsChildrenAndTheirTextureAndTheirHits) {
  e.clipsChildren = true;
  // A 100 x 100 highlight half past the bar's right end (x 1010..1110), one wholly past it.
  UiElement& half = add(e, {100, 0}, {100, 100}, "half");
  UiElement& outside = add(e, {300, 0}, {100, 100}, "outside");
  UiImage halfImage, outsideImage;
  halfImage.texture = outsideImage.texture = &texture;
  half.setGraphic(&halfImage);
  outside.setGraphic(&outsideImage);
  UiDrawList list = draw();
  ASSERT_EQ(list.quads.size(), 2u) << "the bar and the part of the highlight inside it";
  const UiQuad& q = list.quads[1];
  expectNear(q.corners[0], {1010, 1080 - 590});
  expectNear(q.corners[2], {1060, 1080 - 490});
  expectNear(q.uvMin, {0, 0});
  // 50 of the highlight's 100 pixels lie inside the bar, so only the left half of its texture may
  // show.
  expectNear(q.uvMax, {0.5f, 1});
  // Both points lie within the highlight's own x 1010..1110, but only the first is left of the
  // bar's end at 1060.
  EXPECT_EQ(ui.hitTest({1030, 540}), &half);
  EXPECT_EQ(ui.hitTest({1080, 540}), nullptr) << "the cut-off part takes no finger";
  e.clipsChildren = false;
  EXPECT_EQ(draw().quads.size(), 3u);
}
