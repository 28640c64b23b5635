// The menu scene's bokeh, its turning showcase and the 3D view shown inside the interface.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/assets/render_texture.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/post_process_volume.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"
#include "ui/backdrop/ContinuousRotation.h"
#include "ui/backdrop/MenuBokehEffect.h"
#include "ui/backdrop/RenderToTextureSetup.h"

using namespace eng;
using When = ScriptedInput::When;

namespace {

// Key sits on Pivot, three units in front of the unturned Eye, so the middle of the screen points
// at its box. The profile's mode 1 is what the tests read back as Gaussian. Its aperture of 8
// differs from the effect's 2.8, so a check can tell whose value is in force.
const char* kStage = R"({"objects": [
  {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Look", "components": [{"type": "PostProcessVolume", "profile": {"depthOfField": {"mode": 1, "aperture": 8}}},
    {"type": "MenuBokehEffect", "postProcessVolume": "Look", "bokehAperture": 2.8, "bokehFocusDistance": 3}]},
  {"name": "Pivot", "position": [0, 0, 3], "children": [
    {"name": "Key", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "ContinuousRotation"}]}]},
  {"name": "Closeup", "components": [{"type": "Camera", "depth": -1}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Window", "components": [{"type": "RectTransform", "anchoredPosition": [700, 400]}, {"type": "RawImage"}]}]},
  {"name": "View", "components": [{"type": "RenderToTextureSetup", "renderCamera": "Closeup", "targetImage": "HUD/Window",
    "textureWidth": 256, "textureHeight": 128}]}
]})";

struct Stage {
  World world;
  LogCapture log;
  Input& input = world.service<Input>();
  Stage() {
    std::string error;
    auto doc = parseSceneText(kStage, "stage.json", error);
    EXPECT_TRUE(doc) << error;
    SceneBuildReport report = buildScene(world, doc);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    // Runs one frame, so the tests begin with the effect applied, the key turning and the texture
    // made.
    world.step(1 / 60.f);
  }
  // Looked up anew at each call, so a test reads the profile the volume holds at that moment and
  // not a reference kept from before the effect was switched.
  DepthOfField& dof() { return *world.find("Look")->getComponent<PostProcessVolume>()->profile->get<DepthOfField>(); }
  ContinuousRotation& key() { return *world.find("Key")->getComponent<ContinuousRotation>(); }
  Quat turn() { return world.find("Key")->transform().localRotation(); }
  // Scripted input is keyed by frame number, so a gesture has to be set for a frame that has not
  // run yet.
  int next() { return static_cast<int>(world.frame()) + 1; }
  Vec2 middle() { return input.screenSize() * 0.5f; }
};

}  // namespace

TEST(MenuBokehEffect, BlursIntoBokehWhileShownAndPutsTheSceneBackAfter) {
  Stage s;
  EXPECT_EQ(s.dof().mode.value, DepthOfField::Mode::Bokeh);
  EXPECT_EQ(s.dof().aperture.value, 2.8f);
  EXPECT_TRUE(s.dof().focusDistance.overrideState);
  EXPECT_EQ(s.dof().focusDistance.value, 3);
  s.world.find("Look")->getComponent<MenuBokehEffect>()->AdjustBokehIntensity(4);
  EXPECT_EQ(s.dof().aperture.value, 4);

  // Disabling is what hands the scene its settings back: the aperture returns to the 8 of the
  // stage, neither the 2.8 of the effect nor the 4 set by hand above.
  s.world.find("Look")->getComponent<MenuBokehEffect>()->setEnabled(false);
  EXPECT_EQ(s.dof().mode.value, DepthOfField::Mode::Gaussian);
  EXPECT_EQ(s.dof().aperture.value, 8) << "the scene's own aperture";
}

TEST(MenuBokehEffect, LeavesADepthOfFieldThatTheQualitySwitchedOffAlone) {
  Stage s;
  MenuBokehEffect& bokeh = *s.world.find("Look")->getComponent<MenuBokehEffect>();
  // The effect is off while the depth of field is made inactive, so the enabling below meets it
  // inactive from the start. Clearing the log in between ties the message found to that enabling.
  bokeh.setEnabled(false);
  s.dof().active = false;
  s.log.clear();
  bokeh.setEnabled(true);
  EXPECT_EQ(s.dof().mode.value, DepthOfField::Mode::Gaussian);
  EXPECT_TRUE(s.log.contains("profundidad de campo está desactivada"));
}

TEST(ContinuousRotation, SpinsInRealTimeUntilAFingerTakesItAndTurnsItByHand) {
  Stage s;
  s.world.time().setTimeScale(0);
  s.world.advance(1);
  // Key starts unturned, so its angle from the identity is the whole turn so far. The tolerance of
  // 2 covers the frame run by the constructor, which adds 90 / 60 = 1.5 degrees.
  EXPECT_NEAR(angleBetween(s.turn(), Quat(1, 0, 0, 0)), 90, 2) << "90 degrees a second, game time stopped";

  s.input.script().tap(When::frame(s.next()), {50, 50});  // beside it
  s.world.advance(0.2);
  EXPECT_TRUE(s.key().spinning());

  // The drag lasts 0.2 s, so after 0.1 s the finger is still down. The pose in `taken` is read
  // there, and the 20 degrees checked below have to come from the rest of the drag.
  s.input.script().drag(When::frame(s.next()), s.middle(), s.middle() + Vec2(100, 0), 0.2f);
  s.world.advance(0.1);
  EXPECT_FALSE(s.key().spinning());
  const Quat taken = s.turn();
  s.world.advance(0.3);
  EXPECT_GT(angleBetween(s.turn(), taken), 20) << "the finger turned it";
  const Quat left = s.turn();
  s.world.advance(1);
  EXPECT_FALSE(s.key().isDragging);
  EXPECT_NEAR(angleBetween(s.turn(), left), 0, 1e-3) << "still after the finger lifts";
  s.key().ResumeAutoRotation();
  // Half a second at 90 degrees a second is 45, measured from `left`: the spin goes on from the
  // pose the finger gave it and does not jump back.
  s.world.advance(0.5);
  EXPECT_NEAR(angleBetween(s.turn(), left), 45, 2);
}

TEST(ContinuousRotation, AFingerOnTheWindowOfItsViewTakesIt) {
  // The main camera looks away; only the view in the window shows the key, a little to the
  // left of the window's middle.
  std::string stage = kStage;
  // The edits find their places in kStage by exact text, so a change of wording or spacing there
  // has to be repeated here. On a miss find returns npos, and replace then throws
  // std::out_of_range.
  const std::string eye = R"("name": "Eye", "tag": "MainCamera",)";
  stage.replace(stage.find(eye), eye.size(), eye + R"( "rotation": [0, 180, 0],)");
  const std::string window = R"("anchoredPosition": [700, 400]})";
  // 400 x 200 has the same 2:1 shape as the 256 x 128 texture, so the view is shown without
  // stretching.
  stage.replace(stage.find(window), window.size(), R"("anchoredPosition": [700, 400], "sizeDelta": [400, 200]})");
  const std::string pivot = R"("position": [0, 0, 3])";
  stage.replace(stage.find(pivot), pivot.size(), R"("position": [-0.6, 0, 3])");
  for (const bool onWindow : {false, true}) {
    SCOPED_TRACE(onWindow ? "on the window" : "where the key would be on the screen");
    // A fresh world for each pass, so a key taken in one pass cannot still be stopped in the
    // other.
    World world;
    std::string error;
    auto doc = parseSceneText(stage, "stage.json", error);
    ASSERT_TRUE(doc) << error;
    ASSERT_TRUE(buildScene(world, doc).ok());
    world.step(1 / 60.f);
    Input& input = world.service<Input>();
    const auto corners = world.findIncludingInactive("Window")->getComponent<RectTransform>()->screenCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the centre; corners 0 and 1 span
    // the width. The offset of 15 % of that width follows the shown size of the window, whatever
    // the screen scale.
    const Vec2 windowMiddle = (corners[0] + corners[2]) * 0.5f;
    const Vec2 leftOfMiddle = windowMiddle - Vec2(0.15f * (corners[1].x - corners[0].x), 0);
    const Vec2 at = onWindow ? leftOfMiddle : input.screenSize() * 0.5f;
    input.script().drag(When::frame(static_cast<int>(world.frame()) + 1), at, at + Vec2(60, 0), 0.2f);
    world.advance(0.1);
    // Pressed at the middle of the screen the key must go on spinning, because the main camera is
    // turned 180 degrees away from it; pressed in the window it must stop.
    EXPECT_EQ(world.find("Key")->getComponent<ContinuousRotation>()->spinning(), !onWindow);
  }
}

TEST(RenderToTextureSetup, TheCameraDrawsIntoATextureTheImageShows) {
  Stage s;
  const RenderTexture* texture = s.world.find("View")->getComponent<RenderToTextureSetup>()->texture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 256);
  EXPECT_EQ(texture->height(), 128);
  EXPECT_EQ(texture->depthBits(), 24);
  EXPECT_EQ(s.world.find("Closeup")->getComponent<Camera>()->view().target, texture);
  EXPECT_EQ(s.world.findIncludingInactive("Window")->getComponent<RawImage>()->renderTextureId, texture->id());
}

// Fitted to its image, the view draws the pixels the screen shows and no more, and follows the
// screen when it changes size.
TEST(RenderToTextureSetup, FittedToItsImageTheTextureHasTheSizeTheImageIsShownAt) {
  Stage s;
  // Switched on after the texture was made at 256 x 128, so the step in the loop has to bring the
  // new size in while the scene runs.
  s.world.find("View")->getComponent<RenderToTextureSetup>()->fitShownSize = true;
  const RenderToTextureSetup& setup = *s.world.find("View")->getComponent<RenderToTextureSetup>();
  RawImage& image = *s.world.findIncludingInactive("Window")->getComponent<RawImage>();
  for (const Vec2 screen : {Vec2(1280, 720), Vec2(2560, 1440), Vec2(640, 360)}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    s.input.setScreenSize(screen);
    s.world.step(1 / 60.f);
    const auto corners = elementOf(image.object())->screenCorners();
    // Asked for again at each size, since fitting may put another texture in place of the last.
    // Camera and image are compared with it below because both must follow: one left on an old
    // texture would draw or show the wrong picture.
    const RenderTexture* texture = setup.texture();
    ASSERT_TRUE(texture);
    EXPECT_NEAR(texture->width(), glm::length(corners[1] - corners[0]), 1);
    EXPECT_NEAR(texture->height(), glm::length(corners[3] - corners[0]), 1);
    EXPECT_EQ(s.world.find("Closeup")->getComponent<Camera>()->view().target, texture);
    EXPECT_EQ(image.renderTextureId, texture->id());
  }
}
