/*
 * Checks trigger zones by putting bodies into them, advancing the world and reading back flags,
 * log lines and whether objects still exist. Components are wired by hand first, and the first
 * advance lets them start, so settings that matter at start are changed before it. Each walkTo
 * itself spends 0.1 s, which the timed checks have to count. Entering and leaving are separate
 * events, so a test that wants a second entry walks the player away in between. The exit tests
 * also swap the content folder for a temporary one, so that a real scene load can be followed.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/scene/scenes.h"
#include "engine/ui/components/text.h"
#include "triggers_level.h"
#include "ui/hud/UIBarraNegraAnimacion.h"
#include "world/ActivadorSimple.h"
#include "world/BloqueoFinal.h"
#include "world/Inventory.h"
#include "world/DestruirConTrigger.h"
#include "world/Manecilla.h"
#include "world/MomentoUnaVez.h"
#include "world/TriggerActivator.h"

using namespace eng;
using triggers::TriggerLevel;

namespace {

// ---- the one-shot trigger -----------------------------------------------------------------

struct OneShot : TriggerLevel {
  // Members are built in the order written, so the log is already capturing when the zone and its
  // trigger are made, and the zone exists before the component and the Ref that need it.
  LogCapture log;
  SceneObject& scare = world.createObject("Scare");
  SceneObject& zoneObject = zone("ScareZone", {0, 0, 0}, false);  // made a trigger on start
  ActivadorSimple& trigger = zoneObject.addComponent<ActivadorSimple>();
  // Turns false once the zone is destroyed. The plain references above can't tell, and must not be
  // used after that.
  Ref<SceneObject> zoneRef{&zoneObject};

  // No step has run yet, so a test can still change these fields before its first advance.
  OneShot() {
    trigger.objetoActivable = &scare;
    trigger.tiempoActivo = 2;
  }
};

TEST_F(OneShot, FiresOnceForThePlayerAndRemovesItselfSoTheObjectStays) {
  // It has the same kind of body as the player but neither the name nor the tag, so only who it is
  // can keep the zone from firing.
  SceneObject& stranger = world.createObject("Stranger");
  stranger.transform().setPosition({0, 20, 0});
  stranger.addComponent<CharacterController>();
  world.advance(0.1);
  EXPECT_TRUE(log.contains(LogLevel::Info, "Collider configurado como trigger"));
  EXPECT_FALSE(scare.activeSelf());

  stranger.transform().setPosition({0, 0.98f, 0});  // not the player: ignored
  world.advance(0.1);
  EXPECT_FALSE(scare.activeSelf());

  walkTo({0, 0, 0});
  EXPECT_TRUE(scare.activeSelf());
  EXPECT_FALSE(zoneRef);  // the trigger and its hide timer are gone
  // Well past tiempoActivo, which is 2: a hide timer that had outlived the zone would have hidden
  // the object by now.
  world.advance(5);
  EXPECT_TRUE(scare.activeSelf());
  EXPECT_EQ(log.count("Objeto activado"), 1);
  EXPECT_FALSE(log.contains("Objeto desactivado"));
}

TEST_F(OneShot, KeptItHidesTheObjectAfterItsTimeAndNeverFiresAgain) {
  trigger.destruirTrigger = false;
  world.advance(0.1);
  walkTo({0, 0, 0});
  EXPECT_TRUE(scare.activeSelf());
  // Entering took 0.1 s, so this ends about 1.9 s after it, just short of the 2 s. The next 0.2 s
  // goes past the limit.
  world.advance(1.8);
  EXPECT_TRUE(scare.activeSelf());
  world.advance(0.2);
  EXPECT_FALSE(scare.activeSelf());
  EXPECT_TRUE(log.contains(LogLevel::Info, "Objeto desactivado después de 2 segundos"));

  // Leaving first makes the next walk a new entry, so the count of 1 shows that the trigger
  // refuses it.
  walkAway();
  walkTo({0, 0, 0});
  EXPECT_FALSE(scare.activeSelf());
  EXPECT_EQ(log.count("Objeto activado"), 1);
}

TEST_F(OneShot, ShowingByHandRestartsTheHideTimer) {
  // The first call alone would hide the object at 1.5 s. It is still shown at 2 s because the
  // second call, at 1 s, moved the end to 2.5 s; the last 0.6 s reaches 2.6 s.
  trigger.tiempoActivo = 1.5f;
  world.advance(0.1);
  trigger.ActivarObjeto();
  world.advance(1);
  trigger.ActivarObjeto();
  world.advance(1);
  EXPECT_TRUE(scare.activeSelf());
  world.advance(0.6);
  EXPECT_FALSE(scare.activeSelf());
}

TEST_F(OneShot, WithNothingToShowItSaysSoAndStillCountsAsFired) {
  trigger.objetoActivable = {};
  // Keeps the zone alive, so that fired() can still be asked after the entry.
  trigger.destruirTrigger = false;
  world.advance(0.1);
  walkTo({0, 0, 0});
  EXPECT_TRUE(log.contains(LogLevel::Error, "No hay un objeto asignado para activar."));
  EXPECT_TRUE(trigger.fired());
  EXPECT_TRUE(zoneRef);
}

// ---- the clock puzzle ---------------------------------------------------------------------

std::shared_ptr<AudioClip> grinding() {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "grinding";
  // Made in memory, so the test needs no sound file.
  clip->samples.assign(44100, 0.1f);
  return clip;
}

// The angle of the hand about its own up axis, from where it started, in degrees 0..360.
float handTurn(const SceneObject& hand) {
  // Uses the local rotation, so a hand with no rotation of its own reads 0, whatever its parent
  // does.
  const Vec3 f = hand.transform().localRotation() * kForward;
  float a = std::atan2(f.x, f.z) * kRadToDeg;
  // atan2 gives -180 to 180; a hand pointing along -x gives -90 and reads 270.
  return a < 0 ? a + 360 : a;
}

TEST_F(TriggerLevel, StandingInAHandZoneTurnsItsHandFourteenDegreesASecond) {
  LogCapture log;
  SceneObject& hand = world.createObject("Hand");
  SceneObject& zoneObject = zone("HandZone", {0, 0, 0});
  auto& turner = zoneObject.addComponent<Manecilla>();
  auto& sound = zoneObject.addComponent<AudioSource>();
  sound.clip = grinding();
  // Looping lets the sound last through the five seconds whatever the clip's length, and with
  // playOnAwake off only the zone can have started it.
  sound.loop = true;
  sound.playOnAwake = false;
  turner.manecilla = &hand;
  turner.audioSource = &sound;

  walkTo({0, 0, 0});
  // Read after the entry, whose 0.1 s may already have turned the hand, so that the difference
  // covers only the next 5 s: 14 x 5 = 70.
  const float start = handTurn(hand);
  world.advance(5);
  // Every physics step in the zone turns it, at the step's game time.
  EXPECT_NEAR(handTurn(hand) - start, 70, 0.05f);
  EXPECT_TRUE(sound.isPlaying());
  // One line after many steps inside: the sound is started on entry, not again at each step.
  EXPECT_EQ(log.count("Started playing audio"), 1);
  EXPECT_TRUE(log.contains("Object Player is still inside the trigger"));

  world.time().setTimeScale(0);
  const float paused = handTurn(hand);
  world.advance(1);
  // Compared exactly, since a stopped game must not turn the hand even slightly.
  EXPECT_EQ(handTurn(hand), paused);
  world.time().setTimeScale(1);

  walkAway();
  EXPECT_FALSE(sound.isPlaying());
  EXPECT_EQ(log.count("Stopped playing audio"), 1);
}

TEST_F(TriggerLevel, AStopReportsTheHandUntilAnythingLeaves) {
  LogCapture log;
  auto& stop = zone("Stop", {0, 0, 0}).addComponent<TriggerActivator>();
  SceneObject& tip = world.createObject("Tip");
  tip.setTag("Manecilla_1");
  auto& tipCollider = tip.addComponent<SphereCollider>();
  tipCollider.radius = 0.1f;
  tipCollider.movingBody = true;  // the hand sets off its stops
  // Waits high above the zone, whose box reaches from the floor to 3.
  tip.transform().setPosition({0, 10, 0});
  world.advance(0.1);

  walkTo({0, 0, 0});  // the player is not the hand
  EXPECT_FALSE(stop.isActivated);
  // The middle of the box. The player is still inside too, so his leaving later is a real exit
  // while the tip stays where it is.
  tip.transform().setPosition({0, 1.5f, 0});
  world.advance(0.1);
  EXPECT_TRUE(stop.isActivated);
  EXPECT_TRUE(log.contains(LogLevel::Info, "Trigger activated by: Tip"));

  walkAway();  // not the hand, still it turns the stop off
  EXPECT_FALSE(stop.isActivated);
  EXPECT_TRUE(log.contains(LogLevel::Info, "Trigger deactivated by: Player"));
}

TEST_F(TriggerLevel, ADestroyOnEntryZoneGoesAtTheFirstVisitor) {
  Ref<SceneObject> gone(&zone("Crumbling", {0, 0, 0}));
  gone->addComponent<DestruirConTrigger>();
  // Time passes with nobody inside, so it is the visitor that destroys the zone, not its start.
  world.advance(0.1);
  EXPECT_TRUE(gone);
  walkTo({0, 0, 0});
  EXPECT_FALSE(gone);
}

// Kept for the player: a hunter's body walking in first spends nothing.
TEST_F(TriggerLevel, ADestroyOnEntryZoneKeptForThePlayerLetsOthersThrough) {
  Ref<SceneObject> gone(&zone("Figure", {0, 0, 0}));
  gone->addComponent<DestruirConTrigger>().soloJugador = true;
  SceneObject& hunter = world.createObject("Hunter");
  hunter.addComponent<CharacterController>().height = 1.8f;
  hunter.transform().setPosition({0, 0.98f, 0});
  world.advance(0.2);
  EXPECT_TRUE(gone);
  // Half a unit beside the hunter, who is still inside; the box reaches 1 unit each way, so the
  // player is in it as well.
  walkTo({0.5f, 0, 0});
  EXPECT_FALSE(gone);
}

// A gurney rolls its way once the player walks in, slowing as it goes, and the lamp dies; a
// second visit changes nothing, and nobody else sets it off.
TEST_F(TriggerLevel, AOneShotMomentRollsItsThingOnceAndKillsItsLamp) {
  // The same checks at very different frame rates: the roll must follow elapsed time, not the
  // number of frames.
  for (int fps : {10, 30, 60, 240}) {
    SCOPED_TRACE(fps);
    SceneObject& gurney = world.createObject("Gurney");
    gurney.transform().setPosition({3, 0, 0});
    SceneObject& lamp = world.createObject("Bulb");
    auto& moment = zone("Passing", {0, 0, 0}).addComponent<MomentoUnaVez>();
    moment.mover = &gurney;
    moment.desplazamiento = {0, 0, -2};
    moment.duracion = 1;
    moment.luzQueMuere = &lamp;
    SceneObject& hunter = world.createObject("Hunter");
    hunter.addComponent<CharacterController>().height = 1.8f;
    hunter.transform().setPosition({0, 0.98f, 0});
    world.advance(0.2, fps);
    EXPECT_FALSE(moment.hecho);
    hunter.transform().setPosition({30, 0.98f, 30});
    walkTo({0, 0, 0});
    // walkTo already used 0.1 s, so this stops at half of duracion. An even roll would be at -1
    // here, and one that slows down is already beyond it.
    world.advance(0.5 - 0.1, fps);
    const float half = gurney.transform().position().z;
    EXPECT_LT(half, -1.f) << "more than half the way in half the time";
    world.advance(0.7, fps);
    EXPECT_NEAR(gurney.transform().position().z, -2, 1e-4f);
    EXPECT_FALSE(lamp.activeSelf());
    walkAway();
    walkTo({0, 0, 0});
    world.advance(1.2, fps);
    EXPECT_NEAR(gurney.transform().position().z, -2, 1e-4f);
    walkAway();
    // The next round puts a new zone in the same place, so this one and its hunter must go first.
    // The old gurney and lamp may stay, as each round holds its own by reference.
    world.destroy(moment.object());
    world.destroy(hunter);
    world.advance(0.1, fps);
  }
}

// ---- the exit -----------------------------------------------------------------------------

// A content folder with nothing but a closing scene.
struct ExitLevel : TriggerLevel {
  // The process id keeps test processes running side by side out of each other's folder.
  std::filesystem::path content = std::filesystem::temp_directory_path() / ("asylum_exit_" + std::to_string(::getpid()));
  SceneObject& hud = world.createObject("MessageBar");
  UIBarraNegraAnimacion& bar = hud.addComponent<UIBarraNegraAnimacion>();
  BloqueoFinal& exit = zone("Exit", {0, 0, 0}).addComponent<BloqueoFinal>();

  ExitLevel() {
    std::filesystem::create_directories(content / "scenes");
    // The stream is a temporary, so the file is closed and complete when this statement ends.
    std::ofstream(content / "scenes" / "End.json") << R"({"objects": [{"name": "Credits"}]})";
    // Must come before the variable is set, while contentPath still leads to the game's own texts.
    std::filesystem::copy(contentPath("texts"), content / "texts");  // the message on the bar is the game's
    ::setenv("ASYLUM_CONTENT", content.c_str(), 1);
    bar.textoMensaje = &world.createObject("Message", &hud.transform()).addComponent<Text>();
    exit.uIBarraNegraAnimacion = &bar;
    world.advance(0.1);
  }
  // Clears the variable so that later tests in this process find the game's content again, then
  // deletes the folder.
  ~ExitLevel() override {
    ::unsetenv("ASYLUM_CONTENT");
    std::filesystem::remove_all(content);
  }
};

TEST_F(ExitLevel, ThreeDocumentsAreNotEnoughFourLoadTheEnd) {
  LogCapture log;
  auto& inventory = world.createObject("Inventory").addComponent<Inventory>();
  exit.inventory = &inventory;
  inventory.Documents = 3;
  walkTo({0, 0, 0});
  EXPECT_EQ(bar.mensaje, "To escape the asylum, you must find all 4 of Dr. Morvane's documents.");
  EXPECT_TRUE(bar.showing());
  EXPECT_NE(world.sceneName(), "End");

  walkAway();
  inventory.Documents = 4;  // each entry counts afresh
  walkTo({0, 0, 0});
  EXPECT_TRUE(log.contains(LogLevel::Info, "escapada del manicomio"));
  EXPECT_EQ(world.sceneName(), "End");
  // The old zone is gone after the load, so these checks look objects up by name rather than
  // through the fixture's references.
  EXPECT_TRUE(world.find("Credits"));
  EXPECT_FALSE(world.find("Exit"));
}

}  // namespace
