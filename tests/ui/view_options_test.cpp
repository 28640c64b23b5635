// Brightness, field of view and inverted look through the real store.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/post_process_volume.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/slider.h"
#include "engine/ui/components/text.h"
#include "game/PlayerControls.h"
#include "game/PlayerOptions.h"
#include "tests/ui/settings_file.h"
#include "ui/settings/BrightnessCalibration.h"
#include "ui/settings/ViewOptionsPanel.h"

using namespace eng;

namespace {

// A concrete component that adds nothing to PlayerLook, so that the scene below can carry the
// inverted-look flag without a whole player.
struct Look : PlayerLook {};
ENG_COMPONENT(Look) {}
// The scene names its components by type, so Look must be registered before buildScene() can
// create one.
ENG_REGISTER_HERE(Look);

// The components find each other by object name, so renaming an object means changing the fields
// that mention it. The exposure of 0.35 is the scene's own grade, to which the tests expect the
// brightness to be added, and the field of view of 75 differs from the default of 60 on purpose.
const char* kScene = R"({"objects": [
  {"name": "Player", "components": [{"type": "Look"}, {"type": "Camera", "fieldOfView": 75}]},
  {"name": "Volume", "components": [{"type": "PostProcessVolume", "profile": {"colorAdjustments": {"postExposure": 0.35}}}]},
  {"name": "View", "components": [{"type": "ViewSettings", "postProcessVolume": "Volume", "playerCamera": "Player"}]},
  {"name": "Calibration", "components": [{"type": "BrightnessCalibration", "screen": "Screen",
     "brightnessSlider": "Level", "mark": "Mark", "viewSettings": "View"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Screen", "components": [{"type": "RectTransform"}], "children": [
      {"name": "Mark", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Level", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]},
    {"name": "Options", "components": [{"type": "ViewOptionsPanel", "fieldOfViewSlider": "Fov",
       "fieldOfViewText": "FovText", "invertLookText": "InvertText", "captionsText": "CaptionsText", "showFpsText": "FpsSwitchText"}], "children": [
      {"name": "Fov", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
      {"name": "FovText", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "InvertText", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "CaptionsText", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "FpsSwitchText", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "FrameRate", "components": [{"type": "RectTransform"}, {"type": "FPSCounter", "fpsText": "FpsText",
       "followsShowFpsSetting": true}], "children": [{"name": "FpsText", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}
]})";

struct ViewScene {
  World world;
  // Builds the scene and runs one frame, so that stored options are applied before a test looks.
  // The settings file must therefore be in place before a ViewScene is made.
  explicit ViewScene() {
    std::string error;
    auto doc = parseSceneText(kScene, "view.json", error);
    EXPECT_TRUE(doc) << error;
    SceneBuildReport report = buildScene(world, doc);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    world.step(1 / 60.f);
  }
  // Inactive objects are searched too, because the calibration screen and the frame-rate text are
  // often hidden. The object and the component must exist, as both pointers are dereferenced
  // unchecked.
  template <class T>
  T& on(const char* name) { return *world.findIncludingInactive(name)->getComponent<T>(); }
  bool screenShown() { return world.findIncludingInactive("Screen")->activeSelf(); }
  float exposure() { return on<PostProcessVolume>("Volume").profile->get<ColorAdjustments>()->postExposure.value; }
  float markGrey() { return on<Image>("Mark").color.r; }
};

}  // namespace

TEST(BrightnessCalibration, FirstStartShowsTheMarkAndKeepsWhatThePlayerChose) {
  // Holds no brightness yet, which is what makes the scene open the calibration screen.
  test::SettingsFile file;
  ViewScene scene;
  ASSERT_TRUE(scene.screenShown());
  const float dark = scene.markGrey();
  EXPECT_NEAR(dark, 0.025f, 1e-6);
  scene.on<Slider>("Level").setValue(1);
  // Brightness is counted in stops, each doubling the light: level 1 turns the mark from 0.025
  // into 0.05.
  EXPECT_NEAR(scene.markGrey(), 2 * dark, 1e-6) << "one stop brighter";
  EXPECT_FALSE(file.onDisk().hasKey("Brightness")) << "kept only when confirmed";

  scene.on<BrightnessCalibration>("Calibration").Confirm();
  EXPECT_FALSE(scene.screenShown());
  // The fallback of -9 is no value the player chose, so a missing key cannot pass for a stored 1.
  EXPECT_EQ(file.onDisk().getFloat("Brightness", -9), 1);
  // The stored 1 is added to the scene's 0.35.
  EXPECT_NEAR(scene.exposure(), 1.35f, 1e-5) << "on top of the scene's own grade";

  ViewScene next;  // the next start
  EXPECT_FALSE(next.screenShown());
  EXPECT_NEAR(next.exposure(), 1.35f, 1e-5);
}

TEST(BrightnessCalibration, AStoredBrightnessSkipsTheScreen) {
  // The first argument holds the whole-number settings and the second the fractional ones; the
  // same key in the wrong one counts as a bad value.
  test::SettingsFile file("{}", R"({"Brightness": -0.5})");
  ViewScene scene;
  EXPECT_FALSE(scene.screenShown());
  // 0.35 from the scene plus the stored -0.5.
  EXPECT_NEAR(scene.exposure(), -0.15f, 1e-5);
  scene.on<ViewOptionsPanel>("Options").OpenBrightness();
  EXPECT_TRUE(scene.screenShown());
  // Opening the screen again must start from the stored level, or confirming at once would change
  // it.
  EXPECT_EQ(scene.on<Slider>("Level").value(), -0.5f);
}

TEST(ViewOptions, BadValuesFallBackOneByOneWithOneWarningEach) {
  // Three values are bad in different ways: a field of view stored as a whole number, a switch
  // that is neither 0 nor 1, and a brightness out of range. The other two are good and must
  // survive.
  test::SettingsFile file(R"({"FieldOfView": 75, "InvertLook": 3, "GraphicsQualityLevel": 2})",
                          R"({"Brightness": 9, "MouseSensitivity": 70})");
  // Opened before the scene is built, so that the warnings given while the options are read are
  // counted.
  LogCapture log;
  ViewScene scene;
  // The fallback is the option's default of 60, not the 75 written in the scene's camera.
  EXPECT_EQ(scene.on<Camera>("Player").fieldOfView, 60) << "a whole number is not a field of view";
  EXPECT_FALSE(scene.on<Look>("Player").invertLook);
  EXPECT_TRUE(scene.screenShown()) << "a brightness out of range is none";
  EXPECT_NEAR(scene.exposure(), 0.35f, 1e-5);
  EXPECT_EQ(log.count("\"FieldOfView\""), 1);
  EXPECT_EQ(log.count("\"InvertLook\""), 1);
  EXPECT_EQ(log.count("\"Brightness\""), 1);
  // Read back from disk to show that the bad keys were removed there too, so the next start does
  // not warn again.
  Settings disk = file.onDisk();
  EXPECT_FALSE(disk.hasKey("FieldOfView"));
  EXPECT_FALSE(disk.hasKey("InvertLook"));
  EXPECT_FALSE(disk.hasKey("Brightness"));
  EXPECT_EQ(disk.getFloat("MouseSensitivity"), 70) << "the other keys are kept";
  EXPECT_EQ(disk.getInt("GraphicsQualityLevel"), 2);
}

TEST(ViewOptions, FieldOfViewAndInvertedLookAreKeptAndApplied) {
  test::SettingsFile file("{}", R"({"Brightness": 0, "FieldOfView": 80})");
  ViewScene scene;
  EXPECT_EQ(scene.on<Camera>("Player").fieldOfView, 80);
  EXPECT_EQ(scene.on<Text>("FovText").text, "80°");
  scene.on<Slider>("Fov").setValue(90.4f);
  // The slider moves freely, but the value is rounded to whole degrees before it is applied and
  // stored: 90.4 becomes 90.
  EXPECT_EQ(scene.on<Camera>("Player").fieldOfView, 90);
  EXPECT_EQ(file.onDisk().getFloat("FieldOfView"), 90);

  scene.on<ViewOptionsPanel>("Options").ToggleInvertLook();
  EXPECT_TRUE(scene.on<Look>("Player").invertLook);
  EXPECT_EQ(scene.on<Text>("InvertText").text, "INVERT LOOK: ON");
  EXPECT_EQ(file.onDisk().getInt("InvertLook"), 1);
  // Code that asks the options store directly must see the same value as the component and the
  // file.
  EXPECT_TRUE(options::read(options::kInvertLook));
}

TEST(ViewOptions, TheFrameRateShowsOnlyWhileThePlayerAsksForIt) {
  test::SettingsFile file("{}", R"({"Brightness": 0})");
  ViewScene scene;
  auto fpsShown = [&] { return scene.world.findIncludingInactive("FpsText")->activeSelf(); };
  EXPECT_FALSE(fpsShown());
  EXPECT_EQ(scene.on<Text>("FpsSwitchText").text, "SHOW FPS: OFF");
  scene.on<ViewOptionsPanel>("Options").ToggleShowFps();
  EXPECT_TRUE(fpsShown());
  EXPECT_EQ(scene.on<Text>("FpsSwitchText").text, "SHOW FPS: ON");
  EXPECT_EQ(file.onDisk().getInt("ShowFPS"), 1);
  // Gives the counter a second of frames, so that it has a rate to write into its text.
  scene.world.advance(1);
  EXPECT_NE(scene.on<Text>("FpsText").text.find("FPS"), std::string::npos);

  ViewScene next;  // the next start remembers it
  EXPECT_TRUE(next.world.findIncludingInactive("FpsText")->activeSelf());
}

TEST(ViewOptions, ResetPutsEachOptionBackAtOnceAndKeepsTheBrightness) {
  // Each option starts away from its default, so a reset that skipped one would show.
  test::SettingsFile file(R"({"InvertLook": 1, "Captions": 1, "ShowFPS": 1})", R"({"Brightness": 0.5, "FieldOfView": 90})");
  ViewScene scene;
  ASSERT_TRUE(scene.world.findIncludingInactive("FpsText")->activeSelf());
  ASSERT_EQ(scene.on<Camera>("Player").fieldOfView, 90);
  scene.on<ViewOptionsPanel>("Options").ResetOptions();
  EXPECT_EQ(scene.on<Camera>("Player").fieldOfView, 60);
  EXPECT_EQ(scene.on<Slider>("Fov").value(), 60);
  EXPECT_EQ(scene.on<Text>("FovText").text, "60°");
  EXPECT_FALSE(scene.on<Look>("Player").invertLook);
  EXPECT_EQ(scene.on<Text>("InvertText").text, "INVERT LOOK: OFF");
  EXPECT_EQ(scene.on<Text>("CaptionsText").text, "CAPTIONS: OFF");
  EXPECT_FALSE(scene.world.findIncludingInactive("FpsText")->activeSelf());
  Settings disk = file.onDisk();
  // The defaults are written out as values; the keys are not simply removed.
  EXPECT_EQ(disk.getFloat("FieldOfView"), 60);
  EXPECT_EQ(disk.getInt("InvertLook"), 0);
  EXPECT_EQ(disk.getInt("Captions"), 0);
  EXPECT_EQ(disk.getFloat("Brightness"), 0.5f) << "the calibration is not undone";
}
