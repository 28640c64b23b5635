// The comfort page: the language of every label, switched at once, and the switches that
// components follow, all through the real store.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/texts.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/text.h"
#include "game/ComfortListener.h"
#include "game/PlayerOptions.h"
#include "tests/ui/settings_file.h"
#include "ui/settings/ComfortOptionsPanel.h"

using namespace eng;

namespace {

// Counts how often it is told, so a test can tell one notice from none and from several.
struct Follower : ComfortListener {
  int told = 0;
  void ComfortChanged() override { ++told; }
};
ENG_COMPONENT(Follower) {}
ENG_REGISTER_HERE(Follower);

// Back keeps its key throughout, while Written has a key that a test overrides by hand. Language
// and Flashing have no key, since the panel finds them by path and writes them.
const char* kScene = R"({"objects": [
  {"name": "Follower", "components": [{"type": "Follower"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Text", "key": "common.back"}]},
    {"name": "Written", "components": [{"type": "RectTransform"}, {"type": "Text", "key": "common.close"}]},
    {"name": "Comfort", "components": [{"type": "ComfortOptionsPanel", "comfortPanel": "HUD/Comfort/Page",
       "languageText": "HUD/Comfort/Page/Language", "reduceFlashingText": "HUD/Comfort/Page/Flashing"}], "children": [
      {"name": "Page", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Language", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Flashing", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]}
]})";

struct ComfortScene {
  World world;
  ComfortScene() {
    std::string error;
    auto doc = parseSceneText(kScene, "comfort.json", error);
    EXPECT_TRUE(doc) << error;
    SceneBuildReport report = buildScene(world, doc);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    // One step lets the components start before a test calls the panel.
    world.step(1 / 60.f);
  }
  // The language belongs to the process and not to the world, so it is put back here. Otherwise a
  // test that ends in Spanish would change the labels of the tests after it.
  ~ComfortScene() { texts::setLanguage(texts::kEnglish); }
  Text& label(const char* name) { return *world.findIncludingInactive(name)->getComponent<Text>(); }
  ComfortOptionsPanel& panel() { return *world.find("Comfort")->getComponent<ComfortOptionsPanel>(); }
  // What the label draws, laid out as the frame lays it out.
  std::string drawn(const char* name) {
    // The mesh itself is not used. The call comes first because text is read as it stands after
    // the layout.
    label(name).mesh();
    return label(name).text;
  }
};

TEST(Language, SwitchingChangesEveryLabelWithAKeyInTheSameFrameAndIsKept) {
  test::SettingsFile file(R"({})", R"({})", R"({"Language": "en"})");
  // Comes before the scene is built, so that the labels start in the stored language.
  texts::setLanguage(options::readLanguage());
  ComfortScene scene;
  EXPECT_EQ(scene.drawn("Back"), "BACK");
  scene.label("Written").text = "42";  // its owner writes it by hand now
  scene.panel().ShowComfort();
  EXPECT_EQ(scene.drawn("Language"), "LANGUAGE: ENGLISH");

  // No step of the world follows, so the checks below see only what the call itself and the layout
  // have done.
  scene.panel().NextLanguage();
  EXPECT_EQ(scene.drawn("Back"), "VOLVER") << "before any further step";
  EXPECT_EQ(scene.drawn("Language"), "IDIOMA: ESPAÑOL");
  EXPECT_EQ(scene.drawn("Written"), "42") << "a label written by hand is its writer's";
  EXPECT_EQ(file.onDisk().getString("Language"), "es");

  scene.panel().NextLanguage();
  EXPECT_EQ(scene.drawn("Back"), "BACK") << "the last language leads back to the first";
}

TEST(Language, UnsetTheLocaleChoosesAndABadStoredOneFallsBackWithOneWarning) {
  const char* kept = std::getenv("LC_ALL");
  // The value is copied because setenv may invalidate the pointer that getenv gave. After this,
  // the pointer only tells whether the variable was set.
  const std::string before = kept ? kept : "";
  // Country and encoding are there to be ignored: "es_MX.UTF-8" must come out as "es".
  setenv("LC_ALL", "es_MX.UTF-8", 1);
  {
    test::SettingsFile file;
    EXPECT_EQ(options::readLanguage(), "es");
  }
  {
    test::SettingsFile file(R"({})", R"({})", R"({"Language": "klingon"})");
    LogCapture log;
    EXPECT_EQ(options::readLanguage(), "es");
    // The second read must agree with the first without warning again. The bad entry is also gone
    // from the disk afterwards, so the locale decides as if nothing had been stored.
    EXPECT_EQ(options::readLanguage(), "es");
    EXPECT_EQ(log.count("\"Language\""), 1);
    EXPECT_FALSE(file.onDisk().hasKey("Language"));
  }
  {
    // Here the language is stored as a number and not as a text, which must count as a bad value
    // too and not stop the read.
    test::SettingsFile file(R"({"Language": 3})");
    LogCapture log;
    EXPECT_EQ(options::readLanguage(), "es");
    EXPECT_EQ(log.count("\"Language\""), 1);
  }
  setenv("LC_ALL", "C", 1);
  {
    test::SettingsFile file;
    EXPECT_EQ(options::readLanguage(), "en") << "English stays the default everywhere else";
  }
  // Set to nothing and not set at all are different states, so the variable is removed again if it
  // was missing at the start.
  if (kept) setenv("LC_ALL", before.c_str(), 1);
  else unsetenv("LC_ALL");
}

TEST(Comfort, ASwitchIsKeptShownAndToldToItsFollowersAtOnce) {
  test::SettingsFile file;
  ComfortScene scene;
  EXPECT_EQ(scene.drawn("Flashing"), "REDUCE FLASHING: OFF");
  scene.panel().ToggleReduceFlashing();
  EXPECT_TRUE(options::read(options::kReduceFlashing));
  EXPECT_EQ(file.onDisk().getInt("ReduceFlashing"), 1);
  EXPECT_EQ(scene.drawn("Flashing"), "REDUCE FLASHING: ON");
  // Exactly 1 also shows that neither building the scene nor its first step told the follower
  // anything.
  EXPECT_EQ(scene.world.find("Follower")->getComponent<Follower>()->told, 1);
}

TEST(Comfort, ResetTurnsEverySwitchOffAndKeepsTheLanguage) {
  test::SettingsFile file(R"({"ReduceFlashing": 1, "Arachnophobia": 1, "SoftScreamers": 1, "LeftHanded": 1})",
                          "{}", R"({"Language": "es"})");
  ComfortScene scene;
  scene.panel().ResetComfort();
  // The default of -1 tells a switch stored as 0 from one whose key is missing, so the reset has
  // to write each of the four.
  for (const char* key : {"ReduceFlashing", "Arachnophobia", "SoftScreamers", "LeftHanded"})
    EXPECT_EQ(file.onDisk().getInt(key, -1), 0) << key;
  EXPECT_EQ(file.onDisk().getString("Language"), "es");
  EXPECT_EQ(scene.drawn("Flashing"), "REDUCE FLASHING: OFF");
  // Four switches go off in one reset, yet the follower hears of it once and not four times.
  EXPECT_EQ(scene.world.find("Follower")->getComponent<Follower>()->told, 1) << "told at once";
}

}  // namespace
