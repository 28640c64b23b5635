/*
 * Plays generated sine tones through the loopback audio backend and judges it both by what it
 * reports and by the loudness of what it renders. The fixture opens a fresh backend for each test,
 * voiceWith prepares a voice on it without starting it, and listen moves the sound on by a given
 * time and measures it. Time passes by rendering samples rather than by waiting, so positions in a
 * clip can be checked against the seconds listened to. The checks allow small tolerances, since
 * gains ramp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/openal_backend.h"

using namespace eng;

namespace {

constexpr int kRate = 44100;

// The sine swings between -0.5 and 0.5, so its RMS before any gain is about 0.35, well above the
// 0.05 the tests take as heard.
std::shared_ptr<AudioClip> tone(float seconds, float freq = 440.f, std::string name = "test/tone") {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = kRate;
  clip->samples.resize(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * freq * float(i) / kRate);
  return clip;
}

struct Level {
  float left = 0, right = 0;
  float both() const { return left + right; }
};

class Loopback : public ::testing::Test {
 protected:
  // A test that needs a fixed number of sources calls open again, which replaces this backend;
  // voices must be made after that, as their ids belong to the backend that made them.
  void SetUp() override { open(0); }
  void open(int sources) {
    std::string error;
    al = LoopbackBackend::open(kRate, error, sources);
    ASSERT_TRUE(al) << error;
  }
  // RMS of each channel over the next `seconds`.
  Level listen(float seconds) {
    // The update before rendering comes without elapsed time; the one after it reports the time
    // just rendered, so that ended sounds are noticed before the caller asks for isPlaying or
    // sourcesInUse.
    al->update(0);
    const auto s = al->render(static_cast<int>(seconds * kRate));
    al->update(seconds);
    double l = 0, r = 0;
    // Samples come interleaved, left then right, so each step takes one pair.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      l += double(s[i]) * s[i];
      r += double(s[i + 1]) * s[i + 1];
    }
    // At least 1, so that an empty render gives silence rather than a division by zero.
    const double n = std::max<size_t>(1, s.size() / 2);
    return {float(std::sqrt(l / n)), float(std::sqrt(r / n))};
  }
  VoiceId voiceWith(std::shared_ptr<AudioClip> clip, VoiceSettings s = {}) {
    const VoiceId v = al->createVoice();
    al->setClip(v, std::move(clip));
    al->configure(v, s);
    return v;
  }
  static VoiceSettings placed() {
    VoiceSettings s;
    s.spatialBlend = 1;
    return s;
  }

  std::unique_ptr<LoopbackBackend> al;
};

}  // namespace

TEST_F(Loopback, SilentUntilAClipPlaysThenHeardInBothEars) {
  const VoiceId v = voiceWith(tone(1));
  EXPECT_EQ(listen(0.05f).both(), 0.f);
  al->play(v);
  EXPECT_TRUE(al->isPlaying(v));
  const Level heard = listen(0.1f);
  EXPECT_GT(heard.left, 0.05f);
  EXPECT_NEAR(heard.left, heard.right, 0.01f) << "a 2D sound sits in the middle";
}

TEST_F(Loopback, PositionPansBetweenTheEars) {
  al->setListener({0, 0, 0}, eulerToQuat({0, 0, 0}));
  const VoiceId v = voiceWith(tone(2), placed());
  al->setPosition(v, {3, 0, 0});
  al->play(v);
  const Level right = listen(0.1f);
  // The listener stands at the origin and faces so that positive x is on its right.
  EXPECT_GT(right.right, 2 * right.left);

  al->setPosition(v, {-3, 0, 0});
  listen(0.02f);  // let the gain ramp settle
  const Level left = listen(0.1f);
  EXPECT_GT(left.left, 2 * left.right);

  // Turning the listener around swaps the sides again.
  al->setListener({0, 0, 0}, eulerToQuat({0, 180, 0}));
  listen(0.02f);
  const Level turned = listen(0.1f);
  EXPECT_GT(turned.right, 2 * turned.left);
}

TEST_F(Loopback, DistanceAndBlendSetTheLevel) {
  const VoiceId near = voiceWith(tone(2), placed());
  al->setPosition(near, {0, 0, 1});
  al->play(near);
  const float atOne = listen(0.1f).both();
  al->setPosition(near, {0, 0, 4});
  listen(0.02f);
  const float atFour = listen(0.1f).both();
  // From distance 1 to distance 4 the level falls to 1/4, or 0.25.
  EXPECT_NEAR(atFour / atOne, 0.25f, 0.03f) << "logarithmic roll-off: min / distance";

  VoiceSettings flat = placed();
  flat.spatialBlend = 0;
  al->configure(near, flat);
  listen(0.02f);
  // With no spatial blend the voice, still at distance 4, is back at the level it had at distance
  // 1.
  EXPECT_NEAR(listen(0.1f).both(), atOne, 0.02f * atOne) << "a 2D sound ignores distance";
}

TEST_F(Loopback, StopSilencesAndPauseKeepsThePlace) {
  const VoiceId v = voiceWith(tone(2));
  al->play(v);
  listen(0.3f);
  al->pause(v);
  EXPECT_FALSE(al->isPlaying(v));
  const float pausedAt = al->time(v);
  EXPECT_NEAR(pausedAt, 0.3f, 0.03f);
  EXPECT_LT(listen(0.1f).both(), 1e-3f);
  EXPECT_NEAR(al->time(v), pausedAt, 1e-3f);

  al->play(v);  // a paused voice resumes rather than restarts
  EXPECT_TRUE(al->isPlaying(v));
  EXPECT_GT(listen(0.1f).both(), 0.05f);
  // Resumed at about 0.3 s and heard for 0.1 s more, the voice stands near 0.4 s; a restart would
  // have left it near 0.1 s.
  EXPECT_NEAR(al->time(v), pausedAt + 0.1f, 0.03f);

  al->stop(v);
  EXPECT_FALSE(al->isPlaying(v));
  EXPECT_LT(listen(0.1f).both(), 1e-3f);
  EXPECT_EQ(al->time(v), 0.f);
}

TEST_F(Loopback, StartTimeAndLooping) {
  const VoiceId v = voiceWith(tone(0.5f));
  // The start time is set before play and must survive it.
  al->setTime(v, 0.4f);
  al->play(v);
  EXPECT_NEAR(al->time(v), 0.4f, 0.02f);
  listen(0.2f);
  EXPECT_FALSE(al->isPlaying(v)) << "0.1 s were left of the clip";
  EXPECT_EQ(al->sourcesInUse(), 0);

  VoiceSettings looping;
  looping.loop = true;
  al->configure(v, looping);
  al->play(v);
  listen(1.2f);
  EXPECT_TRUE(al->isPlaying(v));
  // The ended voice starts again from 0, not from the earlier 0.4 s: 1.2 s through a 0.5 s loop is
  // two full rounds and 0.2 s, where a start at 0.4 s would end at 0.1 s.
  EXPECT_NEAR(al->time(v), 0.2f, 0.03f);
}

TEST_F(Loopback, OneShotsAtAPointPlayAndFreeThemselves) {
  al->playAtPoint(tone(0.2f), {2, 0, 0}, 1.f);
  const Level heard = listen(0.1f);
  EXPECT_GT(heard.right, heard.left);
  EXPECT_EQ(al->sourcesInUse(), 1);
  // By now 0.3 s have been rendered of a 0.2 s clip, so its source must have been given back
  // without any call to stop.
  listen(0.2f);
  EXPECT_EQ(al->sourcesInUse(), 0);
  EXPECT_LT(listen(0.05f).both(), 1e-3f);
}

TEST_F(Loopback, OneShotsOnAVoiceCountAsPlayingAndStopWithIt) {
  // The voice has no clip of its own, so isPlaying can only be answered by its one-shots.
  const VoiceId v = voiceWith(nullptr);
  al->playOneShot(v, tone(1), 0.5f);
  al->playOneShot(v, tone(1, 660), 0.5f);
  EXPECT_TRUE(al->isPlaying(v));
  EXPECT_GT(listen(0.05f).both(), 0.05f);
  al->stop(v);
  EXPECT_FALSE(al->isPlaying(v));
  // Checked with no listen in between: stop itself gives back the sources of both one-shots.
  EXPECT_EQ(al->sourcesInUse(), 0);
}

TEST_F(Loopback, ChangingTheClipStopsTheVoice) {
  const VoiceId v = voiceWith(tone(1));
  al->play(v);
  al->setClip(v, tone(1, 880));
  EXPECT_FALSE(al->isPlaying(v));
  al->play(v);
  EXPECT_TRUE(al->isPlaying(v));
}

TEST_F(Loopback, OutOfSourcesTheLeastImportantGivesWay) {
  open(2);
  VoiceSettings important, minor;
  // A lower number is more important: a and b fill the two sources, then c at 0 takes the one held
  // by b at 200.
  important.priority = 0;
  minor.priority = 200;
  const VoiceId a = voiceWith(tone(2), important), b = voiceWith(tone(2), minor), c = voiceWith(tone(2), important);
  al->play(a);
  al->play(b);
  al->play(c);
  EXPECT_TRUE(al->isPlaying(a));
  EXPECT_FALSE(al->isPlaying(b));
  EXPECT_TRUE(al->isPlaying(c));
  // A sound less important than everything playing stays silent.
  al->play(b);
  EXPECT_FALSE(al->isPlaying(b));
  EXPECT_TRUE(al->isPlaying(a) && al->isPlaying(c));
}

TEST_F(Loopback, UnknownVoicesAndEmptyClipsAreIgnored) {
  // No voice has been made yet, so 999 is an id the backend never gave out.
  al->play(999);
  al->stop(999);
  EXPECT_FALSE(al->isPlaying(999));
  auto empty = std::make_shared<AudioClip>();
  const VoiceId v = voiceWith(empty);
  al->play(v);
  EXPECT_FALSE(al->isPlaying(v));
  al->destroyVoice(v);
  // The second call gets an id that is already gone and must do nothing.
  al->destroyVoice(v);
}

TEST_F(Loopback, HeldOutputIsSilentAndGoesOnWhereItStood) {
  const VoiceId v = voiceWith(tone(1));
  const VoiceId alreadyPaused = voiceWith(tone(1, 220.f));
  al->play(v);
  al->play(alreadyPaused);
  al->pause(alreadyPaused);
  listen(0.2f);
  const float before = al->time(v);
  al->hold(true);
  EXPECT_EQ(listen(0.3f).both(), 0.f);
  al->hold(false);
  EXPECT_GT(listen(0.1f).both(), 0.05f);
  // About 0.2 s before the hold and 0.1 s after it make 0.3 s; counting the held 0.3 s would give
  // 0.6 s.
  EXPECT_NEAR(al->time(v), before + 0.1f, 0.03f) << "the held time did not count";
  EXPECT_TRUE(al->isPlaying(v));
  EXPECT_FALSE(al->isPlaying(alreadyPaused)) << "a voice paused by the game stays paused";
}
