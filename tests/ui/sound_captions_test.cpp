// Captions of the sounds the player hears, with the setting through the real store.
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/text.h"
#include "tests/ui/settings_file.h"
#include "ui/hud/SoundCaptions.h"
#include "ui/settings/ViewOptionsPanel.h"

using namespace eng;

namespace {

// The player stands at the origin facing +z (his right is +x); the sounds are placed in code.
const char* kWard = R"({"objects": [
  {"name": "Player", "tag": "Player", "components": [{"type": "AudioListener"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text", "color": "#E8DCC8"}]},
    {"name": "CaptionsLabel", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Captions", "components": [{"type": "SoundCaptions", "captionText": "HUD/Caption", "maxLines": 3,
     "holdTime": 1, "fadeTime": 1},
    {"type": "ViewOptionsPanel", "captionsText": "HUD/CaptionsLabel"}]}
]})";

// A steady tone with a caption. At the default length a sound that does not loop is over after
// half a second, which the timings below rely on.
std::shared_ptr<AudioClip> clip(const char* caption, float seconds = 0.5f) {
  auto c = std::make_shared<AudioClip>();
  c->name = "test/cue";
  c->caption = caption;
  c->samples.assign(static_cast<size_t>(seconds * c->sampleRate), 0.1f);
  return c;
}

// The hospital ward in which the sounds are placed. Create it after the `SettingsFile`, because
// the caption setting is read from the global store when the scene starts.
struct Ward {
  World world;
  Ward() {
    // Installed before the scene is built, so that the listener and the sources work with the
    // capturing backend from the start.
    world.service<AudioService>().install(std::make_unique<CaptureBackend>());
    std::string error;
    auto doc = parseSceneText(kWard, "ward.json", error);
    EXPECT_TRUE(doc) << error;
    EXPECT_TRUE(buildScene(world, doc).ok());
    world.step(1 / 60.f);
  }
  // A sound at `at`; placed ones are heard out to maxDistance 20.
  AudioSource& sound(const char* caption, Vec3 at, float blend = 1, bool loop = false) {
    // The object bears the caption as its name, so a test can find it again by that text and move
    // it.
    SceneObject& o = world.createObject(caption);
    o.transform().setPosition(at);
    auto& s = o.addComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = clip(caption);
    s.loop = loop;
    s.spatialBlend = blend;
    s.maxDistance = 20;
    // Started by hand once the clip, reach and blend are set.
    s.Play();
    return s;
  }
  SoundCaptions& captions() { return *world.find("Captions")->getComponent<SoundCaptions>(); }
  // The bare text of the lines, in the order they are shown. `label()` gives what the text
  // component holds, with the line breaks and the colour tags of a fading line.
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (const SoundCaptions::Line& l : captions().lines()) out.push_back(l.text);
    return out;
  }
  std::string label(const char* name) { return world.find(name)->getComponent<Text>()->text; }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(SoundCaptions, SayWhatIsHeardAndFromWhichSide) {
  test::SettingsFile file(R"({"Captions": 1})");
  // The larger part of the offset decides the side: one step right and five back is behind, not
  // right. The last two cases belong together: the flat sound is captioned from 30 away, although
  // its reach is 20, while the placed one is not at 25.
  struct Case {
    Vec3 at;
    float blend;
    const char* shown;  // empty: no caption
  } cases[] = {
      {{3, 0, 0}, 1, "[a door slams to your right]"},
      {{-3, 0, 1}, 1, "[a door slams to your left]"},
      {{1, 0, -5}, 1, "[a door slams behind you]"},
      {{1, 0, 5}, 1, "[a door slams]"},             // in front of him
      {{0, 6, 0.5f}, 1, "[a door slams]"},          // straight overhead: no side to name
      {{0, 0, -30}, 0, "[a door slams]"},           // flat: heard alike from everywhere
      {{0, 0, -25}, 1, ""},                         // beyond the source's reach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Ward ward;
    ward.sound("a door slams", c.at, c.blend);
    // The clip lasts 0.5 s, so the sound is still playing when the captions are read.
    ward.world.advance(0.1);
    EXPECT_EQ(ward.shown(), *c.shown ? Lines{c.shown} : Lines{});
    EXPECT_EQ(ward.label("Caption"), c.shown);
  }
}

TEST(SoundCaptions, FollowTheSoundAroundThePlayerAndFadeOnceItStops) {
  test::SettingsFile file(R"({"Captions": 1})");
  Ward ward;
  // Looped, so that only the `Stop()` below ends it and the hold time is counted from a known
  // moment.
  AudioSource& steps = ward.sound("heavy footsteps", {0, 0, 6}, 1, true);
  ward.world.advance(0.1);
  EXPECT_EQ(ward.shown(), Lines{"[heavy footsteps]"});
  ward.world.find("heavy footsteps")->transform().setPosition({0, 0, -6});
  ward.world.advance(0.1);
  EXPECT_EQ(ward.shown(), Lines{"[heavy footsteps behind you]"});
  // The sound stays at -z. A quarter turn about the up axis takes the player's front from +z to +x
  // and his right from +x to -z, so what was behind him is now on his right.
  ward.world.find("Player")->transform().setRotation(glm::angleAxis(glm::radians(90.f), kUp));  // now facing +x
  ward.world.advance(0.1);
  EXPECT_EQ(ward.shown(), Lines{"[heavy footsteps to your right]"});

  steps.Stop();
  // Still within the `holdTime` of 1 s, so the line has not begun to fade.
  ward.world.advance(0.9);
  ASSERT_EQ(ward.captions().lines().size(), 1u);
  EXPECT_EQ(ward.captions().lines()[0].alpha, 1.f) << "whole for a moment after the sound";
  // 1.5 s after the stop, half of the 1 s fade is over and alpha should be near 0.5; the bounds
  // allow for the length of a frame.
  ward.world.advance(0.6);
  ASSERT_EQ(ward.captions().lines().size(), 1u);
  const float fading = ward.captions().lines()[0].alpha;
  EXPECT_GT(fading, 0.3f);
  EXPECT_LT(fading, 0.7f);
  EXPECT_NE(ward.label("Caption").find("<color=#E8DCC8"), std::string::npos) << "the label's own colour, fainter";
  // 2.1 s after the stop, hold and fade are both over and the line is removed, not just invisible.
  ward.world.advance(0.6);
  EXPECT_EQ(ward.shown(), Lines{});
  EXPECT_EQ(ward.label("Caption"), "");
}

TEST(SoundCaptions, NeverMoreThanAFewLinesAndOneForTheSameCaption) {
  test::SettingsFile file(R"({"Captions": 1})");
  Ward ward;
  ward.sound("a door slams", {4, 0, 0});
  ward.sound("a door slams", {-2, 0, 0});  // the nearer, louder one says where
  ward.world.advance(0.1);
  EXPECT_EQ(ward.shown(), Lines{"[a door slams to your left]"});
  ward.sound("a hiss", {0, 0, 3}, 1, true);
  // 0.6 s in all, so the 0.5 s clips have ended, but their line is still held. With the hiss and
  // the crackles it fills the three places, and the growl then needs one of them.
  ward.world.advance(0.5);  // the doors have stopped
  ward.sound("static crackles", {0, 0, 0}, 0, true);
  ward.world.advance(0.1);
  ward.sound("a low growl", {0, 0, -3}, 1, true);
  ward.world.advance(0.1);
  const Lines three{"[a hiss]", "[static crackles]", "[a low growl behind you]"};
  EXPECT_EQ(ward.shown(), three) << "the door, heard longest ago, gave way";
  EXPECT_EQ(ward.label("Caption"), "[a hiss]\n[static crackles]\n[a low growl behind you]");

  ward.sound("slow breathing", {0, 0, 10}, 1, true);
  // Looked at after every single frame: a line that gave way for one frame and came back would not
  // show in a check at the end.
  for (int frame = 0; frame < 5; ++frame) {
    ward.world.step(1 / 60.f);
    EXPECT_EQ(ward.shown(), three) << "a fainter sound waits while the lines are all still heard";
  }
  // Flat, so distance takes nothing from it. It gets the place of the hiss, the first line, but is
  // added at the end; the other two move up and keep their order.
  ward.sound("a piercing shriek", {0, 0, 0}, 0);
  ward.world.advance(0.1);
  EXPECT_EQ(ward.shown(), (Lines{"[static crackles]", "[a low growl behind you]", "[a piercing shriek]"}))
      << "a louder one does not";
}

TEST(SoundCaptions, OffUnlessThePlayerChoseThemAndAWrongValueFallsBackOnce) {
  for (const char* ints : {"{}", R"({"Captions": 0})", R"({"Captions": 5, "InvertLook": 1})"}) {
    SCOPED_TRACE(ints);
    test::SettingsFile file(ints);
    // Must exist before the `Ward`, since the warning about a wrong value is given while the scene
    // starts.
    LogCapture log;
    Ward ward;
    ward.sound("a door slams", {3, 0, 0});
    ward.world.advance(0.2);
    EXPECT_EQ(ward.shown(), Lines{});
    EXPECT_EQ(ward.label("Caption"), "");
    EXPECT_EQ(ward.label("CaptionsLabel"), "CAPTIONS: OFF");
    // Only the case with the 5 may warn, and just once, though both the captions and the options
    // panel depend on the setting.
    EXPECT_EQ(log.count("\"Captions\""), std::string(ints).find('5') != std::string::npos ? 1 : 0);
    // Putting the wrong value right rewrites the file, and an unrelated key has to survive that.
    // The -1 stands for a key that was never there.
    EXPECT_EQ(file.onDisk().getInt("InvertLook", -1), std::string(ints).find("Invert") != std::string::npos ? 1 : -1)
        << "the other keys are kept";
  }
  // The same key among the floats: a fraction is no valid choice, so it is reported and removed
  // from the file, and the captions stay off.
  test::SettingsFile file("{}", R"({"Captions": 0.5})");
  LogCapture log;
  Ward ward;
  EXPECT_EQ(ward.shown(), Lines{});
  EXPECT_EQ(log.count("\"Captions\" is not a whole number"), 1);
  EXPECT_FALSE(file.onDisk().hasKey("Captions"));
}

TEST(SoundCaptions, TheSettingsToggleIsKeptAndShowsThemAtOnce) {
  test::SettingsFile file;
  {
    Ward ward;
    ward.sound("a door slams", {3, 0, 0});
    ward.world.advance(0.1);
    EXPECT_EQ(ward.shown(), Lines{});
    ward.world.find("Captions")->getComponent<ViewOptionsPanel>()->ToggleCaptions();
    ward.world.advance(0.1);
    // The door that was already sounding when the setting changed, 0.2 s into its 0.5 s clip; no
    // new sound is needed.
    EXPECT_EQ(ward.shown(), Lines{"[a door slams to your right]"});
    EXPECT_EQ(ward.label("CaptionsLabel"), "CAPTIONS: ON");
    EXPECT_EQ(file.onDisk().getInt("Captions"), 1);
  }
  {
    // Opens the store anew from the file, so the second ward sees only what was written to disk,
    // not what the first one left in memory.
    Settings::openGlobal(file.file);  // as the next start of the game reads it
    Ward ward;
    ward.sound("a hiss", {0, 0, -3});
    ward.world.advance(0.1);
    EXPECT_EQ(ward.shown(), Lines{"[a hiss behind you]"});
    ward.world.find("Captions")->getComponent<ViewOptionsPanel>()->ToggleCaptions();
    // Checked without a step in between: switching off clears the lines and the label inside the
    // call, with no hold or fade.
    EXPECT_EQ(ward.shown(), Lines{}) << "switched off, they go at once";
    EXPECT_EQ(ward.label("Caption"), "");
  }
  EXPECT_EQ(file.onDisk().getInt("Captions"), 0);
}
