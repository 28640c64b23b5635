#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {
// A panel with a button on it and another button overlapping the first's right half.
struct Pointers : UiFixture {
  UiImage panelImage, okImage, cancelImage;
  UiButton ok, cancel;
  UiElement& panel = add({0, 0}, {800, 600}, "panel");
  UiElement& okElement = add(panel, {0, 0}, {200, 100}, "ok");
  // The panel's centre is (960, 540), so ok covers x 860 to 1060 and cancel covers 960 to 1160.
  // They share 960 to 1060, where cancel lies on top as the later sibling.
  UiElement& cancelElement = add(panel, {100, 0}, {200, 100}, "cancel");
  int okClicks = 0, cancelClicks = 0;
  Pointers() {
    panel.setGraphic(&panelImage);
    okElement.setGraphic(&okImage);
    okElement.setControl(&ok);
    cancelElement.setGraphic(&cancelImage);
    cancelElement.setControl(&cancel);
    ok.onClick.push_back([this] { ++okClicks; });
    cancel.onClick.push_back([this] { ++cancelClicks; });
    // Without a fade, a change of state shows its full tint in the same frame and can be compared
    // exactly.
    ok.colors.fadeDuration = 0;
    ui.layout();
  }
  // One point for each case: ok alone, the overlap, bare panel, and a spot left of the panel's
  // edge at x 560.
  const Vec2 onOkOnly{900, 540}, onBoth{1010, 540}, onPanel{960, 700}, outside{100, 100};
};
}  // namespace

TEST_F(Pointers, HitTestFindsTheTopMostTarget) {
  EXPECT_EQ(ui.hitTest(onBoth), &cancelElement);  // the later sibling lies above
  EXPECT_EQ(ui.hitTest(onOkOnly), &okElement);
  EXPECT_EQ(ui.hitTest(onPanel), &panel);
  EXPECT_EQ(ui.hitTest(outside), nullptr);

  cancelImage.raycastTarget = false;  // shown, but lets pointers through
  ui.layout();
  EXPECT_EQ(ui.hitTest(onBoth), &okElement);

  UiCanvasGroup group;
  group.blocksRaycasts = false;
  okElement.setGroup(&group);
  ui.layout();
  // Both buttons now let pointers through, cancel by its image and ok by its group, so the panel
  // behind them is hit.
  EXPECT_EQ(ui.hitTest(onBoth), &panel);
  panel.setGroup(&group);  // reaches everything below it
  okElement.setGroup(nullptr);
  ui.layout();
  EXPECT_EQ(ui.hitTest(onBoth), nullptr);

  panel.setGroup(nullptr);
  UiCanvas overlay;
  overlay.sortOrder = 1;
  UiImage coverImage;
  UiElement& cover = add(overlay.root(), {0, 0}, {0, 0}, "cover");
  cover.stretchToParent();
  cover.setGraphic(&coverImage);
  // Both canvases have to be handed over together, since the list replaces the previous one.
  ui.setCanvases({&canvas, &overlay});
  ui.layout();
  EXPECT_EQ(ui.hitTest(onOkOnly), &cover);
  overlay.sortOrder = -1;
  // Canvas order is read at the time of the hit test: changing sortOrder works without another
  // layout, and the cover now lies underneath.
  EXPECT_EQ(ui.hitTest(onOkOnly), &okElement);
}

TEST_F(Pointers, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
  tap(onOkOnly);
  EXPECT_EQ(okClicks, 1);
  tap(onBoth);  // the button on top takes it
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(cancelClicks, 1);

  frame({down(0, onOkOnly)});
  frame({move(0, outside)});
  frame({up(0, outside)});
  EXPECT_EQ(okClicks, 1);  // slid off before lifting

  frame({down(1, onPanel)});
  frame({move(1, onOkOnly)});
  frame({up(1, onOkOnly)});
  EXPECT_EQ(okClicks, 1);  // went down elsewhere

  // The system took the finger away (a call, the notification shade): no click.
  frame({down(0, onOkOnly)});
  frame({touch(InputEvent::Kind::TouchCancel, 0, onOkOnly)});
  frame();
  EXPECT_EQ(okClicks, 1);

  // Two fingers on two buttons at once each click their own.
  frame({down(0, onOkOnly), down(1, {1100, 540})});
  frame({up(1, {1100, 540}), up(0, onOkOnly)});
  EXPECT_EQ(okClicks, 2);
  EXPECT_EQ(cancelClicks, 2);
}

TEST_F(Pointers, DisabledButtonsAndGroupsDoNotClick) {
  ok.interactable = false;
  tap(onOkOnly);
  EXPECT_EQ(okClicks, 0);
  EXPECT_EQ(ok.state(), UiSelectable::State::Disabled);
  // The disabled tint is applied although the tap did nothing, so a player can see why.
  EXPECT_EQ(okImage.stateTint, ok.colors.disabled);

  ok.interactable = true;
  UiCanvasGroup group;
  group.interactable = false;
  panel.setGroup(&group);
  tap(onOkOnly);
  EXPECT_EQ(okClicks, 0);
  // Pressing from code obeys the group as well, so it cannot be used to get round a disabled
  // panel.
  ok.press();
  EXPECT_EQ(okClicks, 0);
  group.interactable = true;
  // The group has just been changed, and the layout pass comes first so that the button sees the
  // new setting.
  ui.layout();
  ok.press();
  EXPECT_EQ(okClicks, 1);
}

TEST_F(Pointers, ButtonShadesItsGraphicByState) {
  ok.colors.pressed = {0.5f, 0.5f, 0.5f, 1};
  ok.colors.selected = {0.9f, 0.9f, 1, 1};
  frame({down(0, onOkOnly)});
  EXPECT_EQ(ok.state(), UiSelectable::State::Pressed);
  EXPECT_EQ(okImage.stateTint, ok.colors.pressed);
  frame({up(0, onOkOnly)});
  frame();
  // The button stays selected after the finger has gone, and the tap on empty space below is what
  // clears it.
  EXPECT_EQ(ok.state(), UiSelectable::State::Selected);  // until something else is pressed
  tap(outside);
  EXPECT_EQ(ok.state(), UiSelectable::State::Normal);
  EXPECT_EQ(okImage.stateTint, ok.colors.normal);

  // The mouse highlights what it hovers, and fades take real time.
  ok.colors.fadeDuration = 0.1f;
  InputEvent hover;
  hover.kind = InputEvent::Kind::MouseMove;
  // Input events measure y from the top of the screen while the points in these tests measure it
  // from the bottom, so it is flipped here.
  hover.position = {onOkOnly.x, 1080 - onOkOnly.y};
  frame({hover});
  EXPECT_EQ(ok.state(), UiSelectable::State::Highlighted);
  // One frame of 1/60 s is a sixth of the 0.1 s fade, so the tint has gone a sixth of the way.
  Color halfway = Color::lerp(ok.colors.normal, ok.colors.highlighted, 1 / 6.f);
  EXPECT_NEAR(okImage.stateTint.r, halfway.r, 1e-4);
}

TEST_F(Pointers, ListenersMayChangeTheListWhileItRuns) {
  ok.onClick.push_back([this] { ok.onClick.clear(); });
  ok.onClick.push_back([this] { ++okClicks; });
  tap(onOkOnly);
  // The list holds three listeners and the second clears it, yet the third still runs in that
  // round: one count from the fixture's listener and one from the last. The next tap finds the
  // list empty.
  EXPECT_EQ(okClicks, 2);
  tap(onOkOnly);
  EXPECT_EQ(okClicks, 2);
}

TEST_F(Pointers, PressesRememberWhetherTheyLandedOnTheInterface) {
  frame({down(0, onPanel), down(1, outside)});
  EXPECT_TRUE(ui.pressedOnUi(0));
  EXPECT_FALSE(ui.pressedOnUi(1));
  frame({up(0, onPanel)});
  EXPECT_TRUE(ui.pressedOnUi(0));  // still, in the frame it lifts
  frame();
  EXPECT_FALSE(ui.pressedOnUi(0));
  // A control that lets taps through (the joystick's half) leaves the press to the world.
  ok.letsTapsThrough = true;
  frame({down(2, onOkOnly)});
  EXPECT_FALSE(ui.pressedOnUi(2));
}

TEST_F(Pointers, ADestroyedControlIsForgottenMidPress) {
  auto doomed = std::make_unique<UiButton>();
  int clicks = 0;
  doomed->onClick.push_back([&] { ++clicks; });
  UiElement& e = add({-600, 0}, {100, 100}, "doomed");
  UiImage img;
  e.setGraphic(&img);
  e.setControl(doomed.get());
  frame({down(0, {360, 540})});
  EXPECT_EQ(ui.pointers().pressedControl(0), doomed.get());
  // The control goes away while its element and image stay, so the interface must drop both the
  // element's link and the captured press.
  doomed.reset();
  frame({up(0, {360, 540})});
  // The counter belongs to the test and outlives the button, so a late click would still be
  // noticed.
  EXPECT_EQ(clicks, 0);
}

namespace {
// A slider 400 wide with a fill and a handle.
struct Sliders : UiFixture {
  UiImage backgroundImage, fillImage, handleImage;
  UiSlider slider;
  UiElement& body = add({0, 0}, {400, 40}, "slider");
  UiElement& fillArea = add(body, {0, 0}, {0, 0}, "fill area");
  UiElement& fill = add(fillArea, {0, 0}, {0, 0}, "fill");
  UiElement& handleArea = add(body, {0, 0}, {0, 0}, "handle area");
  UiElement& handle = add(handleArea, {0, 0}, {20, 0}, "handle");
  std::vector<float> changes;
  Sliders() {
    body.setGraphic(&backgroundImage);
    body.setControl(&slider);
    fill.setGraphic(&fillImage);
    handle.setGraphic(&handleImage);
    fillArea.stretchToParent();
    fill.stretchToParent();
    handleArea.stretchToParent();
    // The slider moves these two rectangles itself, each within its own area, and both areas span
    // the whole track.
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.onValueChanged.push_back([this](float v) { changes.push_back(v); });
    ui.layout();
  }
};
}  // namespace

TEST_F(Sliders, DraggingSetsTheValueAndMovesTheVisuals) {
  frame({down(0, {860, 540})});  // a quarter along (x 760..1160)
  EXPECT_NEAR(slider.value(), 0.25f, 1e-4);
  // The height of 600 is outside the 40 high track, but the press was captured, so only x counts:
  // (960 - 760) / 400 = 0.5.
  frame({move(0, {960, 600})});
  EXPECT_NEAR(slider.value(), 0.5f, 1e-4);
  frame({move(0, {2000, 600})});  // past the end
  EXPECT_FLOAT_EQ(slider.value(), 1);
  frame({up(0, {2000, 600})});
  // The press and two moves make three changes. The lift adds none, since it leaves the value
  // where it was.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_NEAR(changes[1], 0.5f, 1e-4);

  slider.setValue(0.5f);
  ui.layout();
  EXPECT_NEAR(fill.width(), 200, 1e-3);
  EXPECT_NEAR(handle.screenCorners()[0].x, 950, 1e-3);  // 20 wide, centred on the value
}

TEST_F(Sliders, RangeWholeNumbersAndQuietSets) {
  slider.maxValue = 100;
  slider.wholeNumbers = true;
  // Whole numbers round to the nearest, so 42.4 becomes 42. The 250 below is clamped to the
  // maximum.
  slider.setValue(42.4f);
  EXPECT_FLOAT_EQ(slider.value(), 42);
  slider.setValue(250);
  EXPECT_FLOAT_EQ(slider.value(), 100);
  changes.clear();
  slider.setValue(100);  // no change, no call
  slider.setValueWithoutNotify(10);
  EXPECT_TRUE(changes.empty());
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.1f);
  slider.minValue = 20;  // the value reads inside the new range at once
  EXPECT_FLOAT_EQ(slider.value(), 20);
  slider.direction = UiSlider::Direction::RightToLeft;
  frame({down(0, {860, 540})});  // a quarter from the left is three quarters of the way
  // Running from right to left, x 860 is 0.75 of the way, and 20 + 0.75 x 80 gives 80.
  EXPECT_FLOAT_EQ(slider.value(), 80);
  EXPECT_FLOAT_EQ(changes.back(), 80);
}

TEST_F(Pointers, ATapOnAnElementWithoutAControlReachesIt) {
  std::vector<UiElement*> tapped;
  ui.pointers().onTap = [&](UiElement& e) { tapped.push_back(&e); };
  tap(onPanel);
  tap(onOkOnly);  // the button takes it as a click
  frame({down(0, onPanel)});
  frame({move(0, outside)});
  frame({up(0, outside)});
  // One entry out of three gestures: the button's click is not a plain tap, and neither is a press
  // that slides off its element.
  ASSERT_EQ(tapped.size(), 1u);
  EXPECT_EQ(tapped[0], &panel);
}

TEST_F(Pointers, AControlHiddenMidPressLetsGo) {
  frame({down(0, onOkOnly)});
  EXPECT_TRUE(ok.isPressed());
  // Hiding the parent is enough. The frame that follows releases the press on the button below it.
  panel.active = false;
  frame();
  EXPECT_FALSE(ok.isPressed());
  // Shown again before the lift, so the finger comes up on a visible button and still no click
  // follows, because the press was dropped while it was hidden.
  panel.active = true;
  frame({up(0, onOkOnly)});
  EXPECT_EQ(okClicks, 0);
}
