/*
 * Plays numbered clips through an AudioPlayer and compares what a capturing audio backend recorded
 * with the log. The clips go into the player's list before the first world step, because that step
 * starts the player, which then settles on an audio source and reports the size of the list. Later
 * calls select, play, pause, resume or stop on that one source, so a new effect replaces the one
 * before it.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "game/AudioPlayer.h"

using namespace eng;

namespace {
std::shared_ptr<AudioClip> oneSecondClip(int i) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "sfx" + std::to_string(i);
  // As many samples as the clip's rate gives one second of silence. The tests recognise a clip by
  // its name, not by its sound.
  clip->samples.assign(clip->sampleRate, 0.f);
  return clip;
}

struct SoundEffects : ::testing::Test {
  World world;
  // The service takes ownership of the backend, and the reference stays for inspection. It is
  // installed before any player exists, so no sound can be missed.
  CaptureBackend& capture = world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  LogCapture log;
  SceneObject& sfx = world.createObject("AudioSFX");

  AudioPlayer& makePlayer(int clips) {
    auto& player = sfx.addComponent<AudioPlayer>();
    for (int i = 0; i < clips; ++i) player.audioClips.push_back(oneSecondClip(i));
    // Runs the player's start, so a test that wants the object to have its own source must add it
    // before calling makePlayer().
    world.step(1.f / 60);
    return player;
  }
  const CaptureBackend::Voice& voiceOf(AudioPlayer& player) {
    const auto& sources = sfx.getComponents<AudioSource>();
    EXPECT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0], player.audioSource());
    EXPECT_EQ(capture.voiceCount(), 1) << "every effect goes through one source";
    // Voices are numbered from 1, and with a single source the first voice is the one that played
    // every effect.
    return *capture.voice(1);
  }
};
}  // namespace

TEST_F(SoundEffects, StartsOnItsOwnSource) {
  AudioSource& own = sfx.addComponent<AudioSource>();
  AudioPlayer& player = makePlayer(18);
  EXPECT_EQ(player.audioSource(), &own);
  EXPECT_TRUE(log.contains(LogLevel::Info, "AudioPlayer iniciado con 18 clips de audio."));
  EXPECT_EQ(player.GetAudioCount(), 18);
}

TEST_F(SoundEffects, SecondEffectCutsOffTheFirst) {
  AudioPlayer& player = makePlayer(18);
  ASSERT_NE(sfx.getComponent<AudioSource>(), nullptr) << "a source is added when the object has none";
  player.PlayAudioByIndex(6);
  world.step(1.f / 60);
  player.PlayAudioByIndex(11);
  EXPECT_EQ(capture.clipsStarted(), (std::vector<std::string>{"sfx6", "sfx11"}));
  const auto& voice = voiceOf(player);
  EXPECT_EQ(voice.clip->name, "sfx11");
  EXPECT_TRUE(voice.playing);
  EXPECT_TRUE(log.contains(LogLevel::Info, "Audio seleccionado: 11"));
  EXPECT_TRUE(log.contains(LogLevel::Info, "Reproduciendo audio: 11"));
}

TEST_F(SoundEffects, LastIndexPlaysOnlyWhenTheListReachesIt) {
  struct Case {
    int clips;
    const char* expected;
    bool refused;
  };
  // With 18 clips the last valid index is 17. With 17 clips it is 16, so 17 is refused with a
  // warning, the selection stays at 4 and clip 4 is played instead.
  for (const Case& c : {Case{18, "sfx17", false}, Case{17, "sfx4", true}}) {
    SCOPED_TRACE(c.clips);
    // A fresh world per case keeps the list of started clips from carrying over. The log capture
    // is shared, which is why it is cleared below.
    World w;
    CaptureBackend& cap = w.service<AudioService>().install(std::make_unique<CaptureBackend>());
    auto& player = w.createObject("AudioSFX").addComponent<AudioPlayer>();
    for (int i = 0; i < c.clips; ++i) player.audioClips.push_back(oneSecondClip(i));
    w.step(1.f / 60);
    // Selecting does not play: the recorded list must hold only the clip that the next call
    // starts.
    player.SetSelectedAudio(4);
    log.clear();
    player.PlayAudioByIndex(17);
    EXPECT_EQ(cap.clipsStarted(), std::vector<std::string>{c.expected});
    EXPECT_EQ(log.contains(LogLevel::Warning, "Índice de audio fuera de rango: 17"), c.refused);
    EXPECT_EQ(player.selectedAudioIndex, c.refused ? 4 : 17);
  }
}

TEST_F(SoundEffects, ReplayingAPausedClipStartsItOver) {
  AudioPlayer& player = makePlayer(3);
  player.PlayAudioByIndex(2);
  world.advance(0.5);
  player.PauseAudio();
  EXPECT_TRUE(log.contains(LogLevel::Info, "Audio pausado."));
  player.PlayAudioByIndex(2);
  EXPECT_TRUE(voiceOf(player).playing);
  // The clip was half a second in when paused, so a position of 0 tells a restart from a resume.
  EXPECT_FLOAT_EQ(player.audioSource()->time(), 0.f);
}

TEST_F(SoundEffects, ResumeOnlyWakesAPausedSource) {
  AudioPlayer& player = makePlayer(3);
  player.PlayAudioByIndex(1);
  log.clear();
  player.ResumeAudio();
  EXPECT_TRUE(log.lines().empty()) << "a playing source is left alone, silently";

  player.PauseAudio();
  world.advance(0.25);
  player.ResumeAudio();
  EXPECT_TRUE(log.contains(LogLevel::Info, "Audio reanudado."));
  EXPECT_TRUE(player.audioSource()->isPlaying());

  player.StopAudio();
  EXPECT_TRUE(log.contains(LogLevel::Info, "Audio detenido."));
  log.clear();
  player.StopAudio();
  player.PauseAudio();
  EXPECT_TRUE(log.lines().empty()) << "stop and pause say nothing when nothing plays";
}

TEST_F(SoundEffects, EmptyListWarnsAndPlaysNothing) {
  AudioPlayer& player = makePlayer(0);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "No hay clips de audio asignados al AudioPlayer."));
  player.PlayAudioByIndex(0);
  player.PlaySelectedAudio();
  // One line per call: an index of 0 is already out of range in an empty list, whether passed in
  // or kept as the selection.
  EXPECT_EQ(log.count("No se puede reproducir el audio. Índice inválido o no hay clips disponibles."), 2);
  EXPECT_TRUE(capture.clipsStarted().empty());
}

TEST(SoundEffectsScene, ClipsAreNamedFromTheSoundBank) {
  World world;
  CaptureBackend& capture = world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  std::string error;
  // The strings in audioClips are resolved to clips when the scene is built, and their order is
  // kept, so the selected index 2 means the third name.
  auto doc = parseSceneText(R"({"objects": [{"name": "AudioSFX", "components": [{"type": "AudioPlayer",
      "selectedAudioIndex": 2, "audioClips": ["sfx/refused", "sfx/heal", "sfx/door1_open"]}]}]})",
                            "sfx.json", error);
  ASSERT_TRUE(doc) << error;
  ASSERT_TRUE(buildScene(world, doc).ok());
  world.step(1.f / 60);
  auto* player = world.find("AudioSFX")->getComponent<AudioPlayer>();
  EXPECT_EQ(player->GetAudioCount(), 3);
  player->PlaySelectedAudio();
  EXPECT_EQ(capture.clipsStarted(), std::vector<std::string>{"sfx/door1_open"});
}
