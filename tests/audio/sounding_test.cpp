// What each backend says is sounding (the captions are made from it), alike on both.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/capture_backend.h"
#include "engine/audio/openal_backend.h"

using namespace eng;

namespace {

std::shared_ptr<AudioClip> clip(const char* name, float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples.assign(static_cast<size_t>(seconds * c->sampleRate), 0.2f);
  return c;
}

std::vector<std::string> sounding(const AudioBackend& backend) {
  std::vector<SoundingClip> out;
  backend.sounding(out);
  std::vector<std::string> names;
  for (const SoundingClip& s : out) names.push_back(s.clip->name);
  std::sort(names.begin(), names.end());
  return names;
}

void advance(AudioBackend& backend, float seconds) {
  if (auto* al = dynamic_cast<LoopbackBackend*>(&backend)) al->render(static_cast<int>(seconds * 44100));
  backend.update(seconds);
}

std::unique_ptr<AudioBackend> open(bool openAL) {
  if (!openAL) return std::make_unique<CaptureBackend>();
  std::string error;
  auto al = LoopbackBackend::open(44100, error);
  EXPECT_TRUE(al) << error;
  return al;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(Sounding, EveryClipHeardNowWithWhereAndHowLoud) {
  for (bool openAL : {false, true}) {
    SCOPED_TRACE(openAL ? "OpenAL" : "capture");
    auto backend = open(openAL);
    ASSERT_TRUE(backend);
    AudioBackend& b = *backend;
    VoiceSettings loud;
    loud.volume = 0.8f;
    loud.spatialBlend = 1;
    const VoiceId door = b.createVoice(), quiet = b.createVoice(), idle = b.createVoice();
    b.setClip(door, clip("door", 0.3f));
    b.configure(door, loud);
    b.setPosition(door, {3, 0, 0});
    b.play(door);
    b.playOneShot(quiet, clip("hiss", 0.6f), 0.5f);
    b.setClip(idle, clip("never", 1));
    b.playAtPoint(clip("snore", 1), {0, 0, -4}, 1);
    advance(b, 0.05f);
    EXPECT_EQ(sounding(b), (Names{"door", "hiss", "snore"}));

    std::vector<SoundingClip> out;
    b.sounding(out);
    for (const SoundingClip& s : out) {
      if (s.clip->name == "door") {
        EXPECT_EQ(s.position, Vec3(3, 0, 0));
        EXPECT_FLOAT_EQ(s.settings.volume, 0.8f);
      }
      if (s.clip->name == "hiss") EXPECT_FLOAT_EQ(s.settings.volume, 0.5f) << "the one-shot's own scale";
      if (s.clip->name == "snore") EXPECT_EQ(s.position, Vec3(0, 0, -4));
    }

    b.pause(quiet);
    EXPECT_EQ(sounding(b), (Names{"door", "snore"})) << "paused is not heard";
    b.hold(true);
    EXPECT_EQ(sounding(b), Names{}) << "nor is anything while the game is in the background";
    b.hold(false);
    advance(b, 0.4f);
    EXPECT_EQ(sounding(b), Names{"snore"}) << "the door's clip has ended";
  }
}
