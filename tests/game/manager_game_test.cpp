/*
 * Checks the player's health, the damage flash, the game-over sequences and the retry of
 * ManagerGame. LevelScene wires a manager to stand-alone objects and a capturing audio backend,
 * runs the first frame and clears what was recorded, so sounds and log lines seen later come from
 * the test's own calls. Damage(), RestarVida() and Cura() change the health, and the death they
 * cause runs GameOver() as a routine, which some tests also start directly with a cause of their
 * choice. Most durations are in game time, which a finished game over stops.
 */
#include <gtest/gtest.h>

#include "content_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/components/camera.h"
#include "engine/scene/scenes.h"
#include "engine/ui/components/image.h"
#include "game/AudioPlayer.h"
#include "engine/platform/scripted_ads.h"
#include "game/AdsManager.h"
#include "game/ManagerGame.h"
#include "world/Inventory.h"
#include "player/JoystickPlayerController.h"
#include "player/TouchCameraRotation.h"
#include "ui/hud/SimpleECG.h"
#include "game/SoundClips.h"
#include "game/PlayerOptions.h"
#include "ui/settings_file.h"

using namespace eng;

namespace {
constexpr float kFrame = 1.f / 60;

struct LevelScene {
  World world;
  // Installed ahead of the members below, so the objects created after it already play into the
  // capturing backend.
  CaptureBackend& capture = world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  LogCapture log;
  AudioPlayer& sfx = world.createObject("AudioSFX").addComponent<AudioPlayer>();
  SimpleECG& ecg = world.createObject("ECG").addComponent<SimpleECG>();
  SceneObject& canvasMenu = world.createObject("CanvasMenu");
  SceneObject& canvasGameOver = world.createObject("CanvasGameOver");
  SceneObject& botontry = world.createObject("BotonTry");
  SceneObject& deadEspectra = world.createObject("DeadEspectra");
  SceneObject& espectra = world.createObject("Espectra");
  SceneObject& camaraDead = world.createObject("CamaraDead");
  Camera& playerCamera = world.createObject("PlayerCamera").addComponent<Camera>();
  Image& overlay = world.createObject("DamageEffect").addComponent<Image>();
  TouchCameraRotation& look = world.createObject("Player").addComponent<TouchCameraRotation>();
  JoystickPlayerController& walk = look.object().addComponent<JoystickPlayerController>();
  ManagerGame& manager = world.createObject("Manager").addComponent<ManagerGame>();
  Inventory& inventory = world.createObject("Inventory").addComponent<Inventory>();

  LevelScene() {
    // Eighteen clips cover the indices used here, and each name carries its index, so "sfx11" in a
    // result means clip 11 was started. At 10 s they are long enough for a hurt sound to be still
    // playing when the death sound cuts it off.
    for (int i = 0; i < 18; ++i) {
      auto clip = std::make_shared<AudioClip>();
      clip->name = "sfx" + std::to_string(i);
      clip->samples.assign(clip->sampleRate * 10, 0.f);
      sfx.audioClips.push_back(clip);
    }
    // The alpha of 0.5 must be gone after the first frame. The manager's damageEffect is left
    // unset on purpose, since it has to find this overlay by its name.
    overlay.color = Color(0.7f, 0.05f, 0.1f, 0.5f);
    botontry.setActive(false);
    deadEspectra.setActive(false);
    camaraDead.setActive(false);
    manager.simpleECG = &ecg;
    manager.audioPlayer = &sfx;
    manager.canvasMenu = &canvasMenu;
    manager.canvasGameOver = &canvasGameOver;
    manager.botontry = &botontry;
    manager.deadEspectra = &deadEspectra;
    manager.espectra = &espectra;
    manager.camaraDead = &camaraDead;
    manager.camaraPlayer = &playerCamera.object();
    manager.touchtodesactivate = &look.object();
    manager.joystickPlayerController = &walk;
    manager.inventory = &inventory;
    look.girable = true;
    world.time().setTimeScale(0);  // as a game over leaves it
    world.step(kFrame);
    capture.clear();
    log.clear();
  }

  std::vector<std::string> sounds() const { return capture.clipsStarted(); }
  // Game seconds from now until the retry button shows; -1 if it does not within 20 s.
  double secondsUntilRetry() {
    const double start = world.time().time();
    for (int f = 0; f < 20 * 60 && !botontry.activeSelf(); ++f) world.step(kFrame);
    return botontry.activeSelf() ? world.time().time() - start : -1;
  }
  // The overlay's alpha at every frame until it is back at 0 (at most 5 s).
  std::vector<float> flashAlphas() {
    // The alpha of this moment is the first entry, so a list of n entries spans n - 1 frames.
    std::vector<float> alphas{overlay.color.a};
    for (int f = 0; f < 5 * 60 && overlay.color.a > 0; ++f) {
      world.step(kFrame);
      alphas.push_back(overlay.color.a);
    }
    return alphas;
  }
};
struct Level : ::testing::Test, LevelScene {};
}  // namespace

TEST_F(Level, StartsRunningAtFullHealth) {
  EXPECT_FLOAT_EQ(world.time().timeScale(), 1);
  EXPECT_EQ(manager.vida, 100);
  EXPECT_FALSE(canvasGameOver.activeSelf());
  EXPECT_FALSE(look.girable) << "looking waits for the opening sequence";
  EXPECT_EQ(manager.damageEffect.get(), &overlay) << "found by name";
  EXPECT_EQ(overlay.color, Color(0.7f, 0.05f, 0.1f, 0));
}

TEST_F(Level, FourBlowsOf30) {
  for (int i = 0; i < 3; ++i) manager.Damage(30);
  EXPECT_EQ(manager.vida, 10);
  EXPECT_EQ(ecg.vida, 10);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"sfx11", "sfx11", "sfx11"}));
  EXPECT_TRUE(canvasMenu.activeSelf());

  // One second is two and a half flashes of 0.4 s, so the overlay is near its dimmest, 0.2, when
  // the killing blow lands. The bright value checked at the end can only come from a new flash.
  world.advance(1);
  manager.Damage(30);
  EXPECT_EQ(manager.vida, -20) << "damage does not clamp health";
  EXPECT_EQ(ecg.vida, 0);
  EXPECT_TRUE(inventory.dead);
  EXPECT_EQ(sounds().size(), 3u) << "no hurt sound on the killing blow";
  EXPECT_FALSE(canvasMenu.activeSelf()) << "the game over's first step ran inside the blow";
  EXPECT_GT(overlay.color.a, 0.7f) << "the killing blow still flashes, from the bright end";
}

TEST_F(Level, ABlowAfterDeathChangesNothing) {
  for (bool withInventory : {true, false}) {
    SCOPED_TRACE(withInventory);
    LevelScene fresh;
    // The inventory carries a dead flag of its own, but later blows have to be ignored without an
    // inventory as well.
    if (!withInventory) fresh.manager.inventory = {};
    fresh.manager.Damage(100);
    fresh.world.advance(1);
    const float flash = fresh.overlay.color.a;
    // The developer build's damage key, or a late enemy that does not check.
    fresh.manager.Damage(30);
    fresh.manager.RestarVida(10);
    EXPECT_EQ(fresh.manager.vida, 0);
    EXPECT_EQ(fresh.overlay.color.a, flash) << "no new flash";
    EXPECT_GT(fresh.secondsUntilRetry(), 0);
    // The game over has stopped time. Running on for 10 s gives a second sequence, if one had been
    // started, the time to play its sounds.
    fresh.world.time().setTimeScale(1);
    fresh.world.advance(10);
    const std::vector<std::string> sounds = fresh.sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx16"), 1) << "one death sound";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx15"), 1) << "one sting";
  }
}

TEST_F(Level, AHitFlashesFourTimesThenFadesOut) {
  manager.Damage(10);
  const std::vector<float> alphas = flashAlphas();
  ASSERT_EQ(alphas.back(), 0.f);
  // Four flashes of 0.4 s and a fade from 0.8 at 1.5 per second: 1.6 + 0.53 = 2.13 s, about 128
  // frames. The fade alone takes 32 of them, the number cut off below.
  EXPECT_NEAR((alphas.size() - 1) * kFrame, 4 * 0.4 + 0.8 / 1.5, 0.1);
  int dips = 0, peaks = 0;
  bool low = false;
  const size_t fadeOut = alphas.size() - 32;  // 0.8 / 1.5 per second at 60 frames a second
  for (size_t i = 0; i < fadeOut; ++i) {
    EXPECT_GE(alphas[i], 0.2f - 1e-4f) << i;
    EXPECT_LE(alphas[i], 0.8f + 1e-4f) << i;
    // The flag makes each swing count once, however many frames stay near a limit: a dip counts
    // only after a peak and a peak only after a dip.
    if (!low && alphas[i] < 0.2f + 1e-4f) ++dips, low = true;
    if (low && alphas[i] > 0.8f - 1e-4f) ++peaks, low = false;
  }
  EXPECT_EQ(dips, 4);
  EXPECT_EQ(peaks, 4);
  for (size_t i = fadeOut; i < alphas.size(); ++i) EXPECT_LT(alphas[i], alphas[i - 1]) << i;
  EXPECT_EQ(overlay.color, Color(0.7f, 0.05f, 0.1f, 0)) << "only the alpha moves";
}

TEST_F(Level, TheFlashAdvancesInTheFrameOfTheHit) {
  world.step(kFrame);  // a hit lands inside a frame, whose delta is known
  manager.Damage(10);
  // 0.8 at once, then the first step down in the same frame: 0.6 over 0.2 s, a frame's worth.
  EXPECT_NEAR(overlay.color.a, 0.75f, 1e-5f);
  world.step(kFrame);
  EXPECT_NEAR(overlay.color.a, 0.70f, 1e-5f);
}

TEST_F(Level, ANewHitRestartsTheFlash) {
  manager.Damage(10);
  // 1.5 s is in the middle of the fourth flash's way up, at about 0.5, so the jump above 0.7 shows
  // a new start. The full 2.13 s measured afterwards show that nothing of the old flash cuts the
  // new one short.
  world.advance(1.5);
  const float fading = overlay.color.a;
  manager.Damage(10);
  EXPECT_GT(overlay.color.a, fading);
  EXPECT_GT(overlay.color.a, 0.7f);
  EXPECT_NEAR((flashAlphas().size() - 1) * kFrame, 4 * 0.4 + 0.8 / 1.5, 0.1);
}

TEST_F(Level, TheFlashFreezesWithGameTime) {
  manager.Damage(10);
  world.advance(0.1);
  world.time().setTimeScale(0);
  const float frozen = overlay.color.a;
  world.advance(1);
  EXPECT_EQ(overlay.color.a, frozen);
  world.time().setTimeScale(1);
  // More than the roughly 2 s the flash has left, so it ends by itself once time runs again.
  world.advance(3);
  EXPECT_EQ(overlay.color.a, 0);
}

TEST(DamageOverlay, MissingOneIsReportedOnceAndHitsGoOn) {
  World world;
  LogCapture log;
  auto& manager = world.createObject("Manager").addComponent<ManagerGame>();
  // Nothing is wired and no overlay exists, so the search by name in this world finds nothing.
  // Both blows must still count, 100 - 20 = 80, with the overlay's name logged once, not once per
  // hit.
  world.step(kFrame);
  manager.Damage(10);
  manager.Damage(10);
  world.advance(1);
  EXPECT_EQ(manager.vida, 80);
  EXPECT_EQ(log.count("\"DamageEffect\""), 1);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "damageEffect"));
}

TEST_F(Level, HealingStopsAt100) {
  struct Case {
    int lost;
    int healed;
    const char* message;
  };
  // Cura() gives 20 points up to a limit of 100: 90 + 20 is held at 100, 70 + 20 gives 90, and at
  // full health only a message comes.
  for (const Case& c : {Case{10, 100, "Sumo mas de 100"}, Case{0, 100, "la vida esta full"}, Case{30, 90, nullptr}}) {
    SCOPED_TRACE(c.lost);
    manager.vida = 100;
    ecg.SetVida(100);
    // Cleared so that the last case can expect an empty log: a plain loss and a plain cure write
    // nothing.
    log.clear();
    manager.RestarVida(c.lost);
    manager.Cura();
    EXPECT_EQ(manager.vida, c.healed);
    EXPECT_EQ(ecg.vida, c.healed);
    if (c.message) EXPECT_TRUE(log.contains(LogLevel::Info, c.message));
    else EXPECT_TRUE(log.lines().empty());
  }
}

TEST_F(Level, EachGameOverTakesItsGameTimeThenStopsTime) {
  struct Case {
    int tipoDead;
    double seconds;
  };
  // The specter's screen stands for the whole 6 s. The doctor's comes after 3 s and stands for 3
  // more. Death by health first waits 0.3 s for its camera, then follows the same two steps of 3
  // s.
  for (const Case& c : {Case{1, 6}, Case{2, 6}, Case{3, 6.3}}) {
    SCOPED_TRACE(c.tipoDead);
    // The game over of the previous case left time stopped, the button shown and the player unable
    // to move, so the state is set back by hand for each case.
    world.time().setTimeScale(1);
    botontry.setActive(false);
    canvasMenu.setActive(true);
    look.girable = true;
    walk.moveSpeed = 5;
    manager.startRoutine(manager.GameOver(c.tipoDead));
    EXPECT_FALSE(canvasMenu.activeSelf());
    EXPECT_FALSE(look.girable);
    EXPECT_EQ(walk.moveSpeed, 0);
    EXPECT_NEAR(secondsUntilRetry(), c.seconds, 3 * kFrame);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0);
  }
}

TEST(GameOverAd, ComesOnlyOnceTheGameOverScreenHasBeenSeen) {
  for (const int tipoDead : {1, 2, 3}) {
    SCOPED_TRACE(tipoDead);
    LevelScene level;
    auto provider = std::make_unique<ScriptedAds>();
    // The reference is taken before the provider is moved away. Moving the pointer leaves the
    // object where it is, so the list of shows can still be read while the world owns it.
    ScriptedAds& ads = *provider;
    level.world.service<Advertising>().install(std::move(provider));
    level.world.time().setTimeScale(1);
    level.world.createObject("AdsManager").addComponent<AdsManager>();
    level.world.advance(40);  // initialised, past its safety period and cooldown
    level.canvasGameOver.setActive(false);
    level.manager.startRoutine(level.manager.GameOver(tipoDead));
    double seenFor = 0;
    for (int f = 0; f < 10 * 60 && ads.shows.empty(); ++f) {
      level.world.step(kFrame);
      if (level.canvasGameOver.activeSelf()) seenFor += kFrame;
    }
    ASSERT_EQ(ads.shows.size(), 1u) << "the game over asks the ad manager";
    // The frames in which the screen was up are added together until the first show; 3 s are
    // required, with two frames allowed for rounding.
    EXPECT_GE(seenFor, 3 - 2 * kFrame) << "\"YOU DIED\" is seen before any ad covers it";
    EXPECT_TRUE(level.botontry.activeSelf());
  }
}

TEST_F(Level, TheSpecterShowsItsDeathSceneAtOnce) {
  manager.startRoutine(manager.GameOver(1));
  EXPECT_FALSE(canvasMenu.activeSelf());
  EXPECT_TRUE(canvasGameOver.activeSelf());
  EXPECT_TRUE(deadEspectra.activeSelf());
  EXPECT_FALSE(espectra.activeSelf());
  // Past the 6 s of this ending, so the empty list covers the whole sequence: the specter's game
  // over plays no clip through this player.
  world.advance(6.1);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Level, SofterScreamersSkipTheSpectersFaceAndScreamQuieterOnlyWhileOn) {
  test::SettingsFile file(R"({"SoftScreamers": 1})");
  manager.startRoutine(manager.GameOver(1));
  EXPECT_TRUE(canvasGameOver.activeSelf());
  EXPECT_FALSE(deadEspectra.activeSelf()) << "no face filling the screen";
  AudioSource& source = *sfx.audioSource();
  // The source's own volume is the reference for each step below. The factor has to be applied to
  // it afresh on every play; multiplied into the current volume, it would make each scream quieter
  // than the last.
  const float own = source.volume;
  // Before "::" only namespaces and types are considered, so this names the clip constant although
  // the fixture has a member called sfx too.
  sfx.PlayAudioByIndex(sfx::Screamer);
  EXPECT_FLOAT_EQ(source.volume, own * AudioPlayer::kSoftScreamerVolume);
  sfx.PlayAudioByIndex(sfx::DoorLocked);
  EXPECT_FLOAT_EQ(source.volume, own) << "only the screamer is held down";
  // Written while the level runs: the next scream must follow the new setting without a reload.
  options::write(options::kSoftScreamers, false);
  sfx.PlayAudioByIndex(sfx::Screamer);
  EXPECT_FLOAT_EQ(source.volume, own);
}

TEST_F(Level, TheDoctorsGameOverSoundsAfterThreeSeconds) {
  manager.startRoutine(manager.GameOver(2));
  // The checks at 2.9 s and 3.1 s close in on the 3 s mark from both sides.
  world.advance(2.9);
  EXPECT_FALSE(canvasGameOver.activeSelf());
  world.advance(0.2);
  EXPECT_TRUE(canvasGameOver.activeSelf());
  EXPECT_EQ(sounds(), std::vector<std::string>{"sfx15"});
}

TEST_F(Level, DeathByHealthCutsTheHurtSoundForTheDeathSound) {
  manager.RestarVida(100);
  // RestarVida() takes health without the hurt sound, so the clip is started by hand to have
  // something playing when the death sound comes. The checks at 0.25 s and 0.35 s then enclose the
  // switch at 0.3 s.
  sfx.PlayAudioByIndex(11);
  world.advance(0.25);
  EXPECT_TRUE(playerCamera.enabled());
  world.advance(0.1);
  EXPECT_TRUE(camaraDead.activeSelf());
  EXPECT_FALSE(playerCamera.enabled()) << "the death camera takes over";
  EXPECT_FALSE(canvasGameOver.activeSelf());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"sfx11", "sfx16"}));
  ASSERT_GE(capture.played().size(), 3u);
  // The expected record is start of the hurt clip, stop, start of the death clip, so the stop is
  // the second entry.
  EXPECT_EQ(capture.played()[1].kind, PlayedSound::Kind::Stop) << "the death sound starts on a silenced source";
  world.advance(3);
  EXPECT_TRUE(canvasGameOver.activeSelf());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"sfx11", "sfx16", "sfx15"}));
}

TEST_F(Level, OnlyTheFirstStepRunsWithoutAnEnding) {
  ManagerGame& bare = world.createObject("Manager2").addComponent<ManagerGame>();
  bare.canvasMenu = &canvasMenu;
  bare.botontry = &botontry;
  world.step(kFrame);
  // In both cases the routine hides the menu in its first step and then ends. Ten seconds are
  // longer than any full game over, so a retry button or stopped time would have shown by then.
  for (int tipoDead : {1, 7}) {  // the specter without a game-over canvas, and an unknown cause
    SCOPED_TRACE(tipoDead);
    canvasMenu.setActive(true);
    bare.startRoutine(bare.GameOver(tipoDead));
    EXPECT_FALSE(canvasMenu.activeSelf());
    world.advance(10);
    EXPECT_FALSE(botontry.activeSelf());
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1);
  }
}

TEST(Retry, ReloadsTheLevelRunningAgain) {
  // A real scene file is needed here, because retrying loads the level again from its content. The
  // scene holds just the manager and its retry button.
  const ContentFolder content("asylum_retry_test");
  content.write("scenes/Level_Retry.json", R"({"objects": [
    {"name": "BotonTry", "active": false},
    {"name": "Manager", "components": [{"type": "ManagerGame", "botontry": "BotonTry"}]}]})");

  World world;
  LogCapture log;
  world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  world.service<Scenes>().load("Level_Retry");
  world.step(kFrame);
  auto* manager = world.find("Manager")->getComponent<ManagerGame>();
  ASSERT_NE(manager, nullptr);
  manager->RestarVida(120);
  // 120 points of damage kill at once, and death by health takes 6.3 s, so after 7 s the game over
  // has finished and stopped time.
  world.advance(7);
  ASSERT_FLOAT_EQ(world.time().timeScale(), 0);

  manager->ReiniciarEscena();
  world.step(kFrame);
  world.step(kFrame);
  // The reload builds new objects, so the earlier manager pointer must not be used any more and
  // the new one is looked up by name.
  auto* fresh = world.find("Manager")->getComponent<ManagerGame>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->vida, 100);
  EXPECT_FLOAT_EQ(world.time().timeScale(), 1);
  EXPECT_FALSE(world.findIncludingInactive("BotonTry")->activeSelf());
}
