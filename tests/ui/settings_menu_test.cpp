// The settings panel through the real store: a file written before the scene starts, read back
// from the disk afterwards.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/render/components/post_process_volume.h"
#include "engine/render/render_service.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/button.h"
#include "engine/ui/components/slider.h"
#include "engine/ui/components/text.h"
#include "game/PlayerControls.h"
#include "tests/ui/settings_file.h"
#include "ui/settings/FrameRateManager.h"
#include "ui/settings/SettingsMenu.h"

using namespace eng;

namespace {

// Takes the place of the player's look component and keeps each speed it is handed, in order. The
// tests read `speeds.back()`, the last one applied, so the menu must have called it at least once
// by then.
struct RecordedLook : PlayerLook {
  std::vector<float> speeds;
  void SetSensitivity(float s) override { speeds.push_back(s); }
};
// Registered because the scene text names this component by its type, "RecordedLook"; it has no
// fields for the scene to fill.
ENG_COMPONENT(RecordedLook) {}
ENG_REGISTER_HERE(RecordedLook);

// The shades in the frame rate test are worked out from this colour, so a change here changes the
// expected 0.64 and 0.36 there.
const Color kSelected{0.2f, 0.8f, 0.2f, 1};
const Color kNormal{1, 1, 1, 1};

// The panel as the menus hold it; the fog and the look are left out where a test says so.
std::string menuScene(bool withFog, bool withLook) {
  // Each optional object carries its own trailing comma, so the list is valid JSON whether the
  // object is there or left out.
  std::string fog = withFog ? R"({"name": "Fog", "components": [{"type": "FogController", "rendererData": "ForwardRenderer"}]},)" : "";
  std::string look = withLook ? R"({"name": "Player", "components": [{"type": "RecordedLook"}]},)" : "";
  // The panel's scale of 2 is what it must grow back to when opened; a scale of 1 would not show
  // whether the menu keeps the size given by the scene.
  return R"({"objects": [)" + fog + look + R"(
  {"name": "Volume", "components": [{"type": "PostProcessVolume", "profile": {"bloom": {"intensity": 0.7}}}]},
  {"name": "Menu", "components": [{"type": "SettingsMenu", "settingsPanel": "Panel", "postProcessVolume": "Volume",
     "sensitivitySlider": "Sensitivity", "sensitivityValueText": "Percent",
     "lowQualityButton": "Low", "mediumQualityButton": "Medium", "highQualityButton": "High"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "scale": [2, 2, 2], "components": [{"type": "RectTransform", "sizeDelta": [800, 600]}], "children": [
      {"name": "Sensitivity", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]}, {"type": "Slider"}]},
      {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Low", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Medium", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "High", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Fps30", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Fps60", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Limit", "components": [{"type": "FrameRateManager", "fps30Button": "Fps30", "fps60Button": "Fps60"}]}]}]}
]})";
}

// A running scene with the menu in it. Declare it after the `SettingsFile`: the components read
// the global store when they start, and the scene must be gone before that file is closed and
// removed. `log` is a member, so it already listens while the constructor loads the scene.
struct SettingsScene {
  World world;
  LogCapture log;
  FullScreenPass* fog = nullptr;

  explicit SettingsScene(bool withFog = true, bool withLook = true) {
    RendererData& pipeline = world.service<RenderService>().pipeline();
    pipeline.features.push_back({"Fog", true, nullptr});
    // `front()` is the pass just added only as long as the list was empty before. The pointer
    // leads into the list itself, so nothing may be added to or removed from the features after
    // this.
    fog = &pipeline.features.front();
    std::string error;
    auto doc = parseSceneText(menuScene(withFog, withLook), "settings.json", error);
    // The ASSERT macros cannot be used in a constructor, hence EXPECT with the parser's message.
    EXPECT_TRUE(doc) << error;
    SceneBuildReport report = buildScene(world, doc);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    // The depth-of-field override is added here: a scene profile names only what it sets.
    profile().add<DepthOfField>();
    // Runs the components' first frame, in which the stored settings are applied. It counts in the
    // frame sums of the tests: a fog activation pending from the load has one frame behind it when
    // the constructor returns.
    world.step(1 / 60.f);
  }
  // Looks among inactive objects too, since the menu hides the panel at the start and the slider,
  // label and buttons are its children. The result is dereferenced unchecked, so the name and the
  // component must both be in the scene.
  template <class T>
  T& on(const char* name) { return *world.findIncludingInactive(name)->getComponent<T>(); }
  SettingsMenu& menu() { return on<SettingsMenu>("Menu"); }
  PostProfile& profile() { return *on<PostProcessVolume>("Volume").profile; }
  // Null in a scene built without the player.
  RecordedLook* look() { auto* o = world.find("Player"); return o ? o->getComponent<RecordedLook>() : nullptr; }
  // Reads the button's own colour block, not the tint of its image, as that is where the highlight
  // is kept.
  Color colorOf(const char* button) { return on<Button>(button).colors.normal; }
  void frames(int n) { for (int i = 0; i < n; ++i) world.step(1 / 60.f); }
};

}  // namespace

TEST(SettingsMenu, FirstStartStoresMediumQualityHalfSensitivityAndSixtyFrames) {
  test::SettingsFile file;
  // The frame rate belongs to the whole process and outlives a test. Clearing it first proves that
  // the 60 below was set by this scene and not left by an earlier one.
  application::setTargetFrameRate(-1);
  SettingsScene scene;
  // A fresh read of the file, so it shows what was really written. It is a snapshot: later changes
  // need another `onDisk()`.
  Settings disk = file.onDisk();
  EXPECT_EQ(disk.getInt("GraphicsQualityLevel", -1), 1);
  // With -1 as the fallback, a stored 0 can be told from a key that was never written.
  EXPECT_EQ(disk.getInt("FogEnabled", -1), 0);
  EXPECT_EQ(disk.getFloat("MouseSensitivity"), 50) << "put on the slider, which stored it";
  // The slider's percent divided by five: 50 gives 10, and 100 gives 20.
  EXPECT_EQ(disk.getFloat("ScaledSensitivity"), 10);
  EXPECT_EQ(disk.getInt("FPSLimit"), 60);
  EXPECT_EQ(application::targetFrameRate(), 60);
  EXPECT_EQ(application::vSyncCount(), 0);
  EXPECT_EQ(scene.look()->speeds.back(), 10);
  EXPECT_EQ(scene.on<Slider>("Sensitivity").value(), 50);
  EXPECT_EQ(scene.on<Text>("Percent").text, "50%");
  EXPECT_EQ(scene.colorOf("Medium"), kSelected);
  EXPECT_TRUE(scene.profile().get<Bloom>()->active);
  EXPECT_TRUE(scene.profile().get<DepthOfField>()->active);
  EXPECT_FALSE(scene.fog->active);
}

TEST(SettingsMenu, StoredValuesAreAppliedAndOddOnesHandled) {
  struct Case {
    const char* ints;
    const char* floats;
    bool bloom;
    const char* highlighted;  // none: no button
    int storedQuality;
    float storedSensitivity;
    float appliedSpeed;
  };
  // The speed is the percent divided by 5 but not less than 0.5: 9 gives 1.8, while 1 would give
  // 0.2 and is raised to 0.5. The stored percent stays 1 all the same. Above the range, 500 is cut
  // to 100; a negative value goes back to the default of 50 instead of the nearest end. Levels 7
  // and -2 are kept on disk, highlight no button and leave both effects on.
  const Case cases[] = {
      {R"({"GraphicsQualityLevel": 0})", R"({"MouseSensitivity": 80})", false, "Low", 0, 80, 16},
      {R"({"GraphicsQualityLevel": 7})", R"({"MouseSensitivity": 30})", true, nullptr, 7, 30, 6},
      {R"({"GraphicsQualityLevel": -2})", R"({"MouseSensitivity": 5})", true, nullptr, -2, 5, 1},
      // Every percent the slider can set is kept, however low; what it cannot set is put right.
      {"{}", R"({"MouseSensitivity": 1})", true, "Medium", 1, 1, 0.5f},
      {"{}", R"({"MouseSensitivity": 9})", true, "Medium", 1, 9, 1.8f},
      {"{}", R"({"MouseSensitivity": 10})", true, "Medium", 1, 10, 2},
      {"{}", R"({"MouseSensitivity": 100})", true, "Medium", 1, 100, 20},
      {"{}", R"({"MouseSensitivity": 500})", true, "Medium", 1, 100, 20},
      {"{}", R"({"MouseSensitivity": -3})", true, "Medium", 1, 50, 10},
  };
  // A new file and scene for each case, as the stored values are read when the scene starts. The
  // directory has the same name every time, and `SettingsFile` empties it first.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ints) + c.floats);
    test::SettingsFile file(c.ints, c.floats);
    SettingsScene scene;
    Settings disk = file.onDisk();
    EXPECT_EQ(disk.getInt("GraphicsQualityLevel"), c.storedQuality) << "an odd level stays as it was";
    EXPECT_EQ(disk.getFloat("MouseSensitivity"), c.storedSensitivity);
    EXPECT_FLOAT_EQ(scene.look()->speeds.back(), c.appliedSpeed);
    // The label follows the corrected value: for a stored 500 it reads "100%".
    EXPECT_EQ(scene.on<Text>("Percent").text, fmt::format("{}%", c.storedSensitivity));
    EXPECT_EQ(scene.profile().get<Bloom>()->active, c.bloom);
    EXPECT_EQ(scene.profile().get<DepthOfField>()->active, c.bloom);
    // All three buttons are looked at, so a second highlighted one fails as well. The null test
    // comes first because a string must not be compared with a null pointer.
    for (const char* b : {"Low", "Medium", "High"})
      EXPECT_EQ(scene.colorOf(b), c.highlighted && std::string(b) == c.highlighted ? kSelected : kNormal) << b;
  }
}

TEST(SettingsMenu, StoredHighQualityTurnsTheFogOnAgainOnTheTenthFrame) {
  test::SettingsFile file(R"({"GraphicsQualityLevel": 2})");
  SettingsScene scene;
  EXPECT_TRUE(scene.menu().fogActivationPending());
  EXPECT_TRUE(scene.fog->active) << "switched on while loading";
  scene.fog->active = false;  // as the fog's own start does when it comes second
  // One frame in the constructor and eight here make nine, and the fog must still be off; the
  // single frame after them is the tenth.
  scene.frames(8);
  EXPECT_FALSE(scene.fog->active);
  scene.frames(1);
  EXPECT_TRUE(scene.fog->active);
  EXPECT_FALSE(scene.menu().fogActivationPending());
  EXPECT_EQ(file.onDisk().getInt("FogEnabled"), 1);
  // The switch succeeds on the first attempt, which also ends the waiting.
  EXPECT_TRUE(scene.log.contains("Intento 1 de activar niebla"));
}

TEST(SettingsMenu, WithoutAFogHighQualityWaitsThreeAttemptsAndLowCancels) {
  test::SettingsFile file;
  SettingsScene scene(/*withFog=*/false);
  scene.menu().CalidadAlta();
  EXPECT_TRUE(scene.menu().fogActivationPending());
  // The choice is written to disk at once, without waiting for a fog to be found.
  EXPECT_EQ(file.onDisk().getInt("FogEnabled"), 1);
  EXPECT_EQ(file.onDisk().getInt("GraphicsQualityLevel"), 2);
  EXPECT_EQ(scene.colorOf("High"), kSelected);
  // The first attempt comes on the tenth frame, and 31 frames are enough for all three and for
  // giving up. The message about the limit does not contain "de activar niebla", so it does not
  // add to the count of three.
  scene.frames(31);
  EXPECT_EQ(scene.log.count("de activar niebla"), 3);
  EXPECT_EQ(scene.log.count("Se alcanzó el límite de intentos para activar la niebla"), 1);
  EXPECT_FALSE(scene.menu().fogActivationPending());

  // The earlier request has run out, so high is chosen again to give low something to cancel. No
  // frame passes between the two calls.
  scene.menu().CalidadAlta();
  scene.menu().CalidadBaja();
  EXPECT_FALSE(scene.menu().fogActivationPending()) << "low cancels a pending activation";
  EXPECT_FALSE(scene.profile().get<Bloom>()->active);
  EXPECT_EQ(file.onDisk().getInt("GraphicsQualityLevel"), 0);
}

TEST(SettingsMenu, TheSliderSavesAndAResetForgetsTheSensitivity) {
  test::SettingsFile file(R"({"GraphicsQualityLevel": 2})", R"({"MouseSensitivity": 90})");
  SettingsScene scene;
  // Setting the slider from code goes the same way as a drag: the percent, the speed (20 / 5 = 4)
  // and the label all follow without a frame in between.
  scene.on<Slider>("Sensitivity").setValue(20);
  EXPECT_EQ(file.onDisk().getFloat("MouseSensitivity"), 20);
  EXPECT_EQ(file.onDisk().getFloat("ScaledSensitivity"), 4);
  EXPECT_EQ(scene.on<Text>("Percent").text, "20%");

  // The reset erases the stored percent and then moves the slider from 20 to 50. That move is a
  // change, so the slider's handler stores 50 again.
  scene.menu().OnResetButtonPressed();
  Settings disk = file.onDisk();
  EXPECT_EQ(disk.getFloat("MouseSensitivity"), 50) << "the slider moved back to 50, which stored it again";
  EXPECT_EQ(disk.getInt("GraphicsQualityLevel"), 1);
  EXPECT_EQ(disk.getInt("FogEnabled"), 0);
  EXPECT_EQ(scene.colorOf("Medium"), kSelected);
  EXPECT_FALSE(scene.menu().fogActivationPending());

  // This time the slider does not move, no change is reported and the key stays erased. The next
  // start then falls back on the default, which is 50 too.
  scene.menu().ResetToDefaultSettings();
  EXPECT_FALSE(file.onDisk().hasKey("MouseSensitivity")) << "the slider was already at 50";
}

TEST(SettingsMenu, WithoutALookTheSensitivityIsKeptButNotScaled) {
  test::SettingsFile file;
  SettingsScene scene(/*withFog=*/true, /*withLook=*/false);
  scene.on<Slider>("Sensitivity").setValue(70);
  EXPECT_EQ(file.onDisk().getFloat("MouseSensitivity"), 70);
  // The percent is the player's choice and is always stored; the scaled speed is written only when
  // there is a look to receive it.
  EXPECT_FALSE(file.onDisk().hasKey("ScaledSensitivity"));
}

TEST(SettingsMenu, ThePanelGrowsOpenInRealTimeAndIgnoresASecondRequest) {
  test::SettingsFile file;
  SettingsScene scene;
  SceneObject& panel = *scene.world.findIncludingInactive("Panel");
  EXPECT_FALSE(panel.activeSelf());
  // Closed, the panel rests at a tenth of its scene scale: 2 x 0.1 = 0.2.
  EXPECT_EQ(panel.transform().localScale(), Vec3(0.2f));
  // Game time stands still from here on, as in a paused game, so the growth can only come from
  // real time.
  scene.world.time().setTimeScale(0);
  scene.menu().ToggleSettingsPanel();
  EXPECT_TRUE(panel.activeSelf());
  // Nine frames are 0.15 s, half of the 0.3 s. A straight line from 0.2 to 2 would be at 1.1; the
  // wide bounds leave room for an eased curve.
  scene.frames(9);
  const float half = panel.transform().localScale().x;
  EXPECT_GT(half, 0.6f);
  EXPECT_LT(half, 1.6f);
  scene.menu().ToggleSettingsPanel();  // within the 0.3 s: ignored
  // With the nine before, 21 frames or 0.35 s, just past the end. Had the second request counted,
  // the panel would be closing or closed by now.
  scene.frames(12);
  EXPECT_EQ(panel.transform().localScale(), Vec3(2));
  EXPECT_TRUE(scene.menu().panelOpen());
  EXPECT_FALSE(scene.menu().animating());

  scene.menu().ToggleSettingsPanel();
  // Closing also takes 0.3 s, so 20 frames (0.33 s) cover it. The object is switched off only once
  // it has shrunk.
  scene.frames(20);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(panel.transform().localScale(), Vec3(0.2f));
}

TEST(FrameRateManager, TheChosenLimitIsStoredAppliedAndHighlighted) {
  test::SettingsFile file(R"({"FPSLimit": 30})");
  SettingsScene scene;
  EXPECT_EQ(application::targetFrameRate(), 30);
  EXPECT_EQ(scene.colorOf("Fps30"), kSelected);
  scene.on<FrameRateManager>("Limit").SetFPS60();
  EXPECT_EQ(application::targetFrameRate(), 60);
  EXPECT_EQ(file.onDisk().getInt("FPSLimit"), 60);
  EXPECT_EQ(scene.colorOf("Fps60"), kSelected);
  // A reference to the button's live colours. Pressed green is 0.8 x 0.8 = 0.64; highlighted red
  // is 0.2 + 0.2 x (1 - 0.2) = 0.36.
  const UiColorBlock& shades = scene.on<Button>("Fps60").colors;
  EXPECT_NEAR(shades.pressed.g, 0.64f, 1e-5) << "20 % toward black";
  EXPECT_NEAR(shades.highlighted.r, 0.36f, 1e-5) << "20 % toward white";
  // A rate that neither button stands for must clear the old highlight, not leave it on the last
  // choice.
  scene.on<FrameRateManager>("Limit").SetFrameRate(45);
  EXPECT_EQ(scene.colorOf("Fps30"), kNormal);
  EXPECT_EQ(scene.colorOf("Fps60"), kNormal);
}

TEST(FrameRateManager, AStoredLimitThePanelCannotSetGivesTheDefaultWithAWarning) {
  // Too low, between the two choices, zero and negative: whatever is not 30 or 60 ends at 60, and
  // the file is corrected along with it.
  for (const int stored : {1, 45, 0, -60}) {
    SCOPED_TRACE(stored);
    // The doubled braces are how fmt writes a literal one; the inner pair takes the number.
    test::SettingsFile file(fmt::format(R"({{"FPSLimit": {}}})", stored));
    SettingsScene scene;
    EXPECT_EQ(application::targetFrameRate(), 60);
    EXPECT_EQ(scene.colorOf("Fps60"), kSelected);
    EXPECT_TRUE(scene.log.contains(LogLevel::Warning, "no es 30 ni 60"));
    EXPECT_EQ(file.onDisk().getInt("FPSLimit"), 60);
  }
}
