/*
 * Plays AudioSource components in a small world against a capture backend, which records what was
 * started and keeps the voice settings for the checks to read. `sourceOn` prepares a source that
 * stays quiet until the test plays it. Time and field changes go through the world: a test calls
 * the component, steps or advances the world, then compares the component's answers with the
 * captured voice. One test replaces the capture with a loopback backend and measures rendered
 * samples instead.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/capture_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

using namespace eng;

namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  // The service takes ownership of the backend. `capture` is a plain pointer to it, used for
  // looking inside.
  void SetUp() override { capture = &world.service<AudioService>().install(std::make_unique<CaptureBackend>()); }
  AudioSource& sourceOn(const char* name, const char* clip, Vec3 position = {0, 0, 0}) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(position);
    auto& s = o.addComponent<AudioSource>();
    // Cleared before a clip is assigned, so that the capture holds just the sounds a test starts
    // itself.
    s.playOnAwake = false;
    s.clip = findClip(clip);
    return s;
  }
  // Needs at least one sound to have been played, as `back()` on an empty list is undefined.
  const PlayedSound& last() { return capture->played().back(); }

  World world;
  CaptureBackend* capture = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, SceneFileSetsTheFieldsAndPlayOnAwakeStartsTheClip) {
  std::string error;
  auto doc = parseSceneText(R"({"objects": [
    {"name": "Hiss", "position": [0, 2, 0], "components": [{"type": "AudioSource", "clip": "effects/static", "loop": true,
      "volume": 0.4, "pitch": 1.2, "spatialBlend": 1, "rolloffMode": 1, "minDistance": 2, "maxDistance": 15, "priority": 200}]},
    {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "sfx/pickup", "playOnAwake": false}]}]})",
                            "audio.json", error);
  ASSERT_TRUE(doc) << error;
  auto report = buildScene(world, doc);
  // The streamed message is evaluated only when the assertion fails, so `front()` is not called on
  // an empty error list.
  ASSERT_TRUE(report.ok()) << report.errors.front();
  auto* hiss = world.find("Hiss")->getComponent<AudioSource>();
  EXPECT_EQ(hiss->clip, findClip("effects/static"));
  // The scene text gives the mode as a number, and 1 selects the linear roll-off.
  EXPECT_EQ(hiss->rolloffMode, Rolloff::Linear);
  EXPECT_TRUE(hiss->isPlaying());
  // Comparing the whole list also proves that Quiet, which names a clip too, started nothing.
  ASSERT_EQ(capture->clipsStarted(), std::vector<std::string>{"effects/static"});
  EXPECT_FLOAT_EQ(last().volume, 0.4f);
  EXPECT_FLOAT_EQ(last().pitch, 1.2f);
  EXPECT_TRUE(last().loop);
  EXPECT_EQ(last().position, Vec3(0, 2, 0));
  // The record of a started sound holds the voice id, which leads to the live voice and the
  // settings that are not in the record itself.
  const auto* voice = capture->voice(last().voice);
  EXPECT_EQ(voice->settings.priority, 200);
  EXPECT_FLOAT_EQ(voice->settings.maxDistance, 15);
  EXPECT_FALSE(world.find("Quiet")->getComponent<AudioSource>()->isPlaying());
}

TEST_F(AudioSourceTest, UnknownClipNameIsAClearSceneError) {
  std::string error;
  auto doc = parseSceneText(R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "sfx/nope"}]}]})",
                            "audio.json", error);
  // The text is well formed, so parsing succeeds. The clip name is resolved while the scene is
  // built, and the error belongs to that report.
  ASSERT_TRUE(doc);
  LogCapture log;
  auto report = buildScene(world, doc);
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("no asset named \"sfx/nope\""), std::string::npos) << report.errors[0];
}

TEST_F(AudioSourceTest, AClipPlaysToItsEndUnlessItLoops) {
  AudioSource& s = sourceOn("Door", "sfx/lock_open");  // 0.75 s
  s.Play();
  world.advance(0.5);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5f, 0.02f);
  // Brings the total to 0.9 s, beyond the 0.75 s clip.
  world.advance(0.4);
  EXPECT_FALSE(s.isPlaying());

  s.loop = true;
  s.Play();
  // More than two lengths of the clip, so it must have wrapped to be playing still.
  world.advance(2.0);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, PauseUnPauseAndStop) {
  AudioSource& s = sourceOn("Mechanism", "sfx/mechanism");
  s.Play();
  world.advance(0.5);
  s.Pause();
  // Paused and stopped sources both report that they are not playing. The time tells them apart:
  // kept after a pause, 0 after a stop.
  EXPECT_FALSE(s.isPlaying());
  world.advance(1.0);
  EXPECT_NEAR(s.time(), 0.5f, 0.02f) << "a paused clip stays where it was";
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  world.advance(0.25);
  // 0.5 + 0.25: the second spent paused does not count.
  EXPECT_NEAR(s.time(), 0.75f, 0.02f);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.f);
  s.UnPause();
  EXPECT_FALSE(s.isPlaying()) << "a stopped clip does not resume";
}

TEST_F(AudioSourceTest, ANewClipCutsTheOldOneAndTheSameClipKeepsPlaying) {
  AudioSource& s = sourceOn("Enemy", "melee/idle");
  s.loop = true;
  s.Play();
  world.advance(0.5);
  // Assigning the clip it plays, pausing and playing again, every frame: the loop carries on.
  for (int i = 0; i < 30; ++i) {
    s.clip = findClip("melee/idle");
    s.Pause();
    s.loop = true;
    s.Play();
    world.step(1.f / 60);
  }
  EXPECT_TRUE(s.isPlaying());
  // 0.5 s from before plus 30 frames of 1/60 s. Had any of the repeated plays restarted the clip,
  // the time would be close to 0.
  EXPECT_NEAR(s.time(), 1.0f, 0.03f);

  s.clip = findClip("melee/attack");
  EXPECT_FALSE(s.isPlaying()) << "a new clip stops the old one at once";
  s.Play();
  EXPECT_EQ(capture->clipsStarted().back(), "melee/attack");
  // The position reached in the old clip is not carried over to the new one.
  EXPECT_NEAR(s.time(), 0.f, 1e-6f);
}

TEST_F(AudioSourceTest, FieldChangesReachTheBackendByTheEndOfTheFrame) {
  AudioSource& s = sourceOn("Footsteps", "footsteps/tile");
  // Playing starts at zero volume and the final values are set afterwards, so they can reach the
  // voice only through the update during the step.
  s.volume = 0;
  s.Play();
  s.volume = 0.35f;
  s.pitch = 1.4f;
  s.transform().setPosition({1, 0, 3});
  world.step(1.f / 60);
  const auto* v = capture->voice(last().voice);
  EXPECT_FLOAT_EQ(v->settings.volume, 0.35f);
  EXPECT_FLOAT_EQ(v->settings.pitch, 1.4f);
  EXPECT_EQ(v->position, Vec3(1, 0, 3));
}

TEST_F(AudioSourceTest, ListenerFollowsItsObjectAndPlacesTheSound) {
  SceneObject& camera = world.createObject("Camera");
  camera.addComponent<AudioListener>();
  AudioSource& s = sourceOn("Spider", "spider/hiss", {0, 0, 10});
  s.spatialBlend = 1;
  s.loop = true;
  s.Play();
  // Kept for the whole test, because the checks follow this one voice while the camera moves and
  // turns.
  const VoiceId voice = last().voice;

  camera.transform().setPosition({0, 0, 5});
  world.step(1.f / 60);
  EXPECT_EQ(capture->listenerPosition(), Vec3(0, 0, 5));
  EXPECT_NEAR(capture->heard(voice).gain, 0.2f, 1e-4f);  // min 1 / distance 5
  // The direction is relative to the listener: +z is straight ahead and, as the turn below shows,
  // -x is to the left.
  EXPECT_NEAR(capture->heard(voice).direction.z, 1.f, 1e-4f);

  camera.transform().setEulerAngles({0, 90, 0});  // facing +x: the spider is now on the left
  world.step(1.f / 60);
  EXPECT_LT(capture->heard(voice).direction.x, -0.99f);
}

TEST_F(AudioSourceTest, OneShotsRideOnTheSourceAndStopWithIt) {
  AudioSource& s = sourceOn("Spider", "spider/hiss");
  // The source's own clip is not started here, so the one-shot alone makes the source count as
  // playing.
  s.PlayOneShot(findClip("spider/bite"), 0.7f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(last().kind, PlayedSound::Kind::OneShot);
  EXPECT_EQ(last().clip, "spider/bite");
  EXPECT_FLOAT_EQ(last().volume, 0.7f);
  world.advance(0.5);  // the bite is 0.4 s
  EXPECT_FALSE(s.isPlaying());

  s.PlayOneShot(findClip("spider/hiss"));
  // Stops the source while the one-shot is still sounding, which has to cut it as well.
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ClipAtAPointPlaysPlacedAndFreesItself) {
  // No source component takes part, so the sound has no owner to stop it and the backend has to
  // release it once the clip has run out.
  world.service<AudioService>().playClipAtPoint(findClip("hammer/sleep"), {3, 0, 4}, 0.8f);
  EXPECT_EQ(last().kind, PlayedSound::Kind::AtPoint);
  EXPECT_EQ(last().position, Vec3(3, 0, 4));
  EXPECT_FLOAT_EQ(last().volume, 0.8f);
  EXPECT_FLOAT_EQ(last().spatialBlend, 1.f);
  EXPECT_EQ(capture->pointSoundsPlaying(), 1);
  world.advance(3.1);
  EXPECT_EQ(capture->pointSoundsPlaying(), 0);
}

TEST_F(AudioSourceTest, DisablingStopsAndReenablingPlaysOnAwakeAgain) {
  SceneObject& o = world.createObject("Ambience");
  auto& s = o.addComponent<AudioSource>();
  s.clip = findClip("ambience/level");
  s.loop = true;
  // The clip was assigned after the component had been added, so the object is switched off and on
  // to run play on awake with the clip in place.
  o.setActive(false);
  o.setActive(true);
  EXPECT_TRUE(s.isPlaying()) << "play on awake";
  o.setActive(false);
  EXPECT_FALSE(s.isPlaying());

  LogCapture log;
  // A play on a disabled source is refused with a warning that names the object, which helps to
  // find it in a scene.
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "cannot play on the disabled audio source of Ambience"));
  o.setActive(true);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourcesFreeTheirVoices) {
  AudioSource& s = sourceOn("Door", "sfx/door1_open");
  s.Play();
  EXPECT_EQ(capture->voiceCount(), 1);
  world.destroy(s.object());
  // The voice is checked after a full step, which gives the world the chance to finish the
  // destruction.
  world.step(1.f / 60);
  EXPECT_EQ(capture->voiceCount(), 0);
}

TEST_F(AudioSourceTest, HeardThroughTheLoopbackDevice) {
  std::string error;
  auto loopback = LoopbackBackend::open(44100, error);
  ASSERT_TRUE(loopback) << error;
  LoopbackBackend& out = world.service<AudioService>().install(std::move(loopback));
  // The camera stays at the origin without rotation, so a source at +x is on its right.
  world.createObject("Camera").addComponent<AudioListener>();
  AudioSource& s = sourceOn("Clock", "world/clock_hand", {4, 0, 0});
  s.spatialBlend = 1;
  s.loop = true;
  s.Play();
  // The step passes the positions of listener and source on to the backend. It has to come before
  // the render, or the samples would not reflect them.
  world.step(1.f / 60);
  // 4410 frames at 44100 Hz are a tenth of a second, with left and right samples alternating.
  const auto mix = out.render(4410);
  double left = 0, right = 0;
  for (size_t i = 0; i < mix.size(); i += 2) {
    left += std::abs(mix[i]);
    right += std::abs(mix[i + 1]);
  }
  // Sets a floor on the level, so that the left to right ratio is not judged on near silence.
  EXPECT_GT(right, 0.5);
  EXPECT_GT(right, 2 * left) << "the clock is to the right of the camera";
}

namespace {
// Plays its object's source from its own enable hook, which may run before the source's.
struct IdleLoop : Component {
  void onEnable() override {
    auto* s = getComponent<AudioSource>();
    s->clip = findClip("melee/idle");
    s->loop = true;
    s->Play();
  }
};
}  // namespace

TEST_F(AudioSourceTest, ASiblingCanPlayTheSourceBeforeItsOwnEnableHook) {
  LogCapture log;
  // The batch holds the enable hooks back until both components exist. IdleLoop is added first, so
  // its hook can run before the source's own and still find the source through `getComponent`.
  world.beginBatch();
  SceneObject& enemy = world.createObject("Enemy");
  enemy.addComponent<IdleLoop>();
  enemy.addComponent<AudioSource>().playOnAwake = false;
  world.endBatch();
  EXPECT_TRUE(enemy.getComponent<AudioSource>()->isPlaying());
  // An empty log shows that the early play was not taken for one on a disabled source, which would
  // have left a warning.
  EXPECT_TRUE(log.lines().empty());
}
