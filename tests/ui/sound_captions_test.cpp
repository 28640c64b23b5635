// Captions for the sounds that matter, through the real store.
#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/text.h"
#include "tests/ui/settings_file.h"
#include "ui/SoundCaptions.h"

using namespace eng;

namespace {

// The player faces +z; a door slams beside him, heavy steps sound ahead of him and then behind.
const char* kWard = R"({"objects": [
  {"name": "Player", "tag": "Player"},
  {"name": "Door", "position": [3, 0, 0], "components": [{"type": "AudioSource", "clip": "sfx/door1_close",
    "spatialBlend": 1, "playOnAwake": false}]},
  {"name": "Hammer", "position": [0, 0, 5], "components": [{"type": "AudioSource", "clip": "hammer/steps",
    "spatialBlend": 1, "loop": true, "playOnAwake": false}]},
  {"name": "Captions", "components": [{"type": "Text"}, {"type": "SoundCaptions", "captionText": "Captions", "lingerTime": 1,
    "captions": [{"clip": "hammer/steps", "caption": "[heavy steps behind you]", "onlyBehind": true},
                 {"clip": "sfx/door1_close", "caption": "[a door slams]"}]}]}
]})";

struct Ward {
  World world;
  Ward() {
    world.service<AudioService>().install(std::make_unique<CaptureBackend>());
    std::string error;
    auto doc = parseSceneText(kWard, "ward.json", error);
    EXPECT_TRUE(doc) << error;
    EXPECT_TRUE(buildScene(world, doc).ok());
    world.step(1 / 60.f);
  }
  AudioSource& source(const char* name) { return *world.find(name)->getComponent<AudioSource>(); }
  std::string shown() { return world.find("Captions")->getComponent<Text>()->text; }
};

}  // namespace

TEST(SoundCaptions, ShowWhatIsHeardNearThePlayerAndLingerAMoment) {
  test::SettingsFile file(R"({"Captions": 1})");
  Ward ward;
  ward.source("Hammer").Play();
  ward.world.advance(0.1);
  EXPECT_EQ(ward.shown(), "") << "the steps are ahead of him";
  ward.source("Door").Play();
  ward.world.advance(0.1);
  EXPECT_EQ(ward.shown(), "[a door slams]");
  ward.world.find("Hammer")->transform().setPosition({0, 0, -5});
  ward.world.advance(0.1);
  EXPECT_EQ(ward.shown(), "[heavy steps behind you]") << "the first of the list that is heard";
  ward.source("Hammer").Stop();
  ward.source("Door").Stop();
  ward.world.advance(0.5);
  EXPECT_EQ(ward.shown(), "[heavy steps behind you]");
  ward.world.advance(0.6);
  EXPECT_EQ(ward.shown(), "");
}

TEST(SoundCaptions, StayAwayWhileThePlayerHasThemOff) {
  for (const char* ints : {"{}", R"({"Captions": 0})", R"({"Captions": 5})"}) {
    SCOPED_TRACE(ints);
    test::SettingsFile file(ints);
    Ward ward;
    ward.source("Door").Play();
    ward.world.advance(0.2);
    EXPECT_EQ(ward.shown(), "");
  }
}
