/*
 * Checks where elements land on the screen, from the canvas scale through anchors, offsets, pivots
 * and rotation to the parent tree. The tests build a few elements, set a screen, call ui.layout()
 * and compare the stored placement() or the on-demand screenCorners() with values worked out by
 * hand. A placement is the result of the last layout pass, so layout() has to run again after a
 * change before it is read. Sizes are in canvas units, which the canvas scale turns into pixels.
 * Screen points have y up, and corners run clockwise from the top left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {
struct Layout : UiFixture {
  // 20 units in from the top-right corner, 200 x 100.
  UiElement& cornerBadge() {
    // With anchor and pivot both at (1, 1), the position is the gap between the badge's own
    // top-right corner and the canvas's.
    UiElement& e = add({-20, -20}, {200, 100}, "badge");
    e.setAnchors({1, 1}, {1, 1});
    e.pivot = {1, 1};
    return e;
  }
};
}  // namespace

TEST_F(Layout, CanvasScaleBlendsWidthAndHeight) {
  EXPECT_FLOAT_EQ(UiCanvas::scaleFor({1920, 1080}, {1920, 1080}, 0.5f), 1);
  EXPECT_FLOAT_EQ(UiCanvas::scaleFor({1280, 720}, {1920, 1080}, 0.5f), 2.f / 3);
  EXPECT_FLOAT_EQ(UiCanvas::scaleFor({2400, 1080}, {1920, 1080}, 0.f), 1.25f);
  EXPECT_FLOAT_EQ(UiCanvas::scaleFor({2400, 1080}, {1920, 1080}, 1.f), 1.f);
  // The blend is a geometric mean, not a plain average: the width ratio is 2400 / 1920 = 1.25 and
  // the height ratio 1, which gives sqrt(1.25), about 1.118, instead of 1.125.
  EXPECT_FLOAT_EQ(UiCanvas::scaleFor({2400, 1080}, {1920, 1080}, 0.5f), std::sqrt(1.25f));
  EXPECT_FLOAT_EQ(UiCanvas::scaleFor({0, 1080}, {1920, 1080}, 0.5f), 1);  // no window yet
}

TEST_F(Layout, AnchoredCornerStaysInItsCornerAtTwoScreenSizes) {
  UiElement& badge = cornerBadge();
  for (Vec2 screen : {Vec2(1920, 1080), Vec2(2400, 1080)}) {
    SCOPED_TRACE(screen.x);
    setScreen(screen);
    ui.layout();
    float s = canvas.scaleFactor();
    auto c = badge.placement().toScreen;
    UiRect r = badge.placement().rect;
    expectNear(c.apply(r.max()), screen - Vec2(20 * s));
    // The far corner is the gap plus the size, 20 + 200 = 220 across and 20 + 100 = 120 down, in
    // units that the scale turns into pixels.
    expectNear(c.apply(r.min), screen - Vec2(220 * s, 120 * s));
    EXPECT_FLOAT_EQ(badge.width(), 200);
  }
}

TEST_F(Layout, StretchedElementsFollowTheirParentAndOffsets) {
  UiElement& bar = add({0, 0}, {0, 0}, "bar");
  // The bar spans the lower half of the canvas, 10 units in on every side. At 1920 x 1080 that
  // makes it 1900 by 540 - 20 = 520, and the fill a quarter as wide, 475.
  bar.setAnchors({0, 0}, {1, 0.5f});
  bar.setOffsets({10, 10}, {-10, -10});
  UiElement& fill = add(bar, {0, 0}, {0, 0}, "fill");
  fill.stretchToParent();
  fill.anchorMax.x = 0.25f;
  for (Vec2 screen : {Vec2(1920, 1080), Vec2(1280, 960)}) {
    SCOPED_TRACE(screen.y);
    setScreen(screen);
    ui.layout();
    Vec2 canvasSize = canvas.size();
    EXPECT_NEAR(bar.width(), canvasSize.x - 20, 1e-3);
    EXPECT_NEAR(bar.height(), canvasSize.y * 0.5f - 20, 1e-3);
    EXPECT_NEAR(fill.width(), bar.width() * 0.25f, 1e-3);
    // On-demand geometry agrees with what the layout pass placed.
    auto corners = fill.screenCorners();
    expectNear(corners[3], fill.placement().toScreen.apply(fill.placement().rect.min), 1e-2f);
    // The fill starts at the bar's lower-left corner, so only the bar's offset of 10 units shows
    // here.
    expectNear(corners[3], Vec2(10, 10) * canvas.scaleFactor(), 1e-2f);
  }
  EXPECT_EQ(bar.offsetMin(), Vec2(10, 10));
  EXPECT_EQ(bar.offsetMax(), Vec2(-10, -10));
}

TEST_F(Layout, RotationAndScaleTurnAboutThePivot) {
  UiElement& panel = add({0, 0}, {200, 100}, "panel");
  panel.rotation = angleAxis(90, {0, 0, 1});
  panel.scale = {2, 2, 1};
  UiElement& child = add(panel, {0, 0}, {10, 10}, "child");
  child.setAnchors({1, 0.5f}, {1, 0.5f});  // at the panel's right edge
  ui.layout();
  auto c = panel.screenCorners();
  // 90 degrees anticlockwise: the top-left corner (-100, 50) lands at (-100, -200) from the centre.
  expectNear(c[0], Vec2(960 - 100, 540 - 200));
  expectNear(c[2], Vec2(960 + 100, 540 + 200));
  // The child follows: the right edge's middle is now straight above the centre.
  expectNear(child.placement().toScreen.apply({0, 0}), Vec2(960, 540 + 200));
  // Rotation out of the screen plane squashes the panel (seen straight on).
  panel.rotation = angleAxis(60, {0, 1, 0});
  panel.scale = {1, 1, 1};
  ui.layout();
  // Turned by 60 degrees about the vertical axis, the 200 wide panel shows 200 * cos 60 = 100.
  EXPECT_NEAR(panel.screenCorners()[1].x - panel.screenCorners()[0].x, 100, 1e-3);
}

// A 150-unit button, the size of the hand icon, on screens of the same pixels and different sizes.
TEST_F(Layout, ASmallDenseScreenKeepsButtonsAFingertipWide) {
  struct Case {
    const char* screen;
    Vec2 pixels;
    float dpi;
    float buttonInches;  // 0: as wide as without density (a share of the screen)
  };
  // The width in inches of a 150-unit button on the phone the layout is drawn for. The small dense
  // phone has to reach the same width.
  const float onTheDrawnPhone = 150 * UiCanvas::kInchesPerReferencePixel;
  for (const Case c : {Case{"the phone it is drawn for", {2400, 1080}, 400, 0},
                       Case{"a 4-inch phone", {1136, 640}, 326, onTheDrawnPhone},
                       Case{"a Linux phone, 5.7 inches", {1440, 720}, 282, 0},
                       Case{"a desktop window", {1280, 720}, 96, 0},
                       Case{"a display that reports nonsense", {1280, 720}, 30000, 0},
                       Case{"no density known", {1136, 640}, 0, 0}}) {
    SCOPED_TRACE(c.screen);
    UiScreen screen = UiScreen::full(c.pixels);
    screen.dpi = c.dpi;
    ui.setScreen(screen);
    // The buttons of earlier rounds stay on the canvas; each round measures only its own.
    UiElement& button = add({0, 0}, {150, 150}, "button");
    ui.layout();
    // The scale from the pixel size alone. Where buttonInches is 0, the density must leave the
    // button at exactly this scale.
    const float share = UiCanvas::scaleFor(c.pixels, canvas.referenceResolution, canvas.matchWidthOrHeight);
    const float pixels = button.screenCorners()[1].x - button.screenCorners()[0].x;
    if (c.buttonInches > 0) EXPECT_NEAR(pixels / c.dpi, c.buttonInches, 0.01f);
    else EXPECT_NEAR(pixels, 150 * share, 0.01f);
    // Enlarging the buttons leaves fewer units on the canvas, so both sides are held to their
    // lower limits, with half a unit of tolerance.
    EXPECT_GE(canvas.size().x, UiCanvas::kSmallestWidth - 0.5f);
    EXPECT_GE(canvas.size().y, UiCanvas::kSmallestHeight - 0.5f) << "the widest panels still fit";
  }
  // Denser still, the canvas stops at the smallest size the panels fit in.
  UiScreen tiny = UiScreen::full({960, 540});
  tiny.dpi = 500;
  ui.setScreen(tiny);
  ui.layout();
  EXPECT_FLOAT_EQ(canvas.size().y, UiCanvas::kSmallestHeight);
}

TEST_F(Layout, SafeAreaAnchorsKeepTheHudClearOfTheNotch) {
  // The safe area is a position and a size, so it covers x 100..2300 and y 50..1080.
  UiScreen phone{{2400, 1080}, {{100, 50}, {2200, 1030}}};
  ui.setScreen(phone);
  UiElement& safe = add({0, 0}, {0, 0}, "safe");
  safe.setAnchors(phone.safeAnchorMin(), phone.safeAnchorMax());
  // With zero offsets the element is exactly the area between its anchors, whatever the canvas
  // scale.
  safe.setOffsets({0, 0}, {0, 0});
  UiElement& corner = add(safe, {0, 0}, {50, 50}, "lower-left button");
  corner.setAnchors({0, 0}, {0, 0});
  // The pivot in its own lower-left corner puts the whole button inside the safe area instead of
  // centring it on the corner.
  corner.pivot = {0, 0};
  ui.layout();
  auto c = safe.screenCorners();
  expectNear(c[3], Vec2(100, 50), 1e-2f);
  expectNear(c[1], Vec2(2300, 1080), 1e-2f);
  expectNear(corner.screenCorners()[3], Vec2(100, 50), 1e-2f);
}

TEST_F(Layout, HierarchyMovesAndActiveState) {
  UiElement& a = add({0, 0}, {10, 10}, "a");
  UiElement& b = add({0, 0}, {10, 10}, "b");
  UiElement& c = add(a, {0, 0}, {10, 10}, "c");
  b.addChild(c);  // moves
  EXPECT_TRUE(a.children().empty());
  EXPECT_EQ(c.parent(), &b);
  c.addChild(b);  // would make a loop: refused
  EXPECT_EQ(b.parent(), &canvas.root());
  // Switching b off hides c through its parent, though c's own flag is not touched. Neither of
  // them is then in the drawing order.
  b.active = false;
  EXPECT_FALSE(c.activeInHierarchy());
  ui.layout();
  EXPECT_FALSE(c.placement().shown);
  EXPECT_EQ(canvas.drawOrder().size(), 2u);  // the root and a
}
