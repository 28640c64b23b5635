/*
 * Plays aiming and picking up in a small but complete scene built from JSON text, with scripted
 * input and with sounds recorded instead of heard. A test puts a tagged box ahead of the eye, lets
 * a frame see it, taps the hand or presses E, and then looks at the inventory, the message bar,
 * the clips started and which objects are active. A change in the scene shows only after a frame
 * has run, and the hand needs about a second between two taps. Boxes share one spot, so an old one
 * has to be gone before the next is placed.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/input/input.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "player/CrosshairWithHandIcon.h"
#include "player/TouchCameraRotation.h"
#include "ui/hud/UIBarraNegraAnimacion.h"
#include "world/DoorController.h"
#include "world/Inventory.h"
#include "world/TriggerActivator.h"

using namespace eng;

namespace {
// The eye at the origin; whatever the test aims at is put 2 units ahead of it. Eight close-up
// viewers, the controls, the exit button and the clock puzzle's desk, chair and reward camera.
const char* kRoom = R"({"objects": [
  {"name": "AudioSFX", "components": [{"type": "AudioPlayer", "audioClips": [
    "sfx/refused", "sfx/heal", "sfx/flashlight_switch", "sfx/slot_select", "sfx/menu_open", "sfx/door_locked",
    "sfx/door1_open", "sfx/door1_close", "sfx/door2_open", "sfx/door2_close", "sfx/pickup", "sfx/hurt",
    "sfx/scream", "sfx/lock_open", "sfx/mechanism"]}]},
  {"name": "Inventory", "components": [{"type": "Inventory"}]},
  {"name": "Player", "components": [{"type": "TouchCameraRotation", "cameraTransform": "Player/Eye"}], "children": [
    {"name": "Eye", "components": [{"type": "CrosshairWithHandIcon",
      "normalCrosshair": "HUD/Controls/Crosshair", "interactableCrosshair": "HUD/Controls/Ring", "handIcon": "HUD/Controls/Hand",
      "interactableTags": ["Item", "Mapa", "Boton_Rojo", "Door", "Doorbaths", "Cerrada", "DoorBlocked"],
      "uIBarraNegraAnimacion": "HUD/Bar", "inventory": "Inventory", "menuUI": "HUD/Controls", "touchtodesactivate": "Player",
      "itemsgirando": ["Viewers/Kit", "Viewers/Doc", "Viewers/Lever", "Viewers/Master", "Viewers/Key", "Viewers/Torch",
                       "Viewers/UV", "Viewers/Map"],
      "botonExitItemsGirando": "HUD/Exit", "fondoBotton": "HUD/Back", "botonsettings": "HUD/Settings",
      "escritorio": "Desk", "silla": "Chair", "manecilla1": "Hand1", "manecilla2": "Hand2", "manecilla3": "Hand3",
      "camaraSillaEvento": "ChairCamera", "LightButton": "HUD/Controls/Light", "UVbutton": "HUD/Controls/UVLight",
      "MapButton": "HUD/Controls/MapButton"}]}]},
  {"name": "Viewers", "children": [{"name": "Kit", "active": false}, {"name": "Doc", "active": false},
    {"name": "Lever", "active": false}, {"name": "Master", "active": false}, {"name": "Key", "active": false},
    {"name": "Torch", "active": false}, {"name": "UV", "active": false}, {"name": "Map", "active": false}]},
  {"name": "Desk", "components": [{"type": "Animation", "clips": ["Escritorio_Run"], "playAutomatically": false}]},
  {"name": "Chair", "components": [{"type": "Animation", "clips": ["Silla_Move"], "playAutomatically": false}]},
  {"name": "Hand1", "components": [{"type": "TriggerActivator"}]},
  {"name": "Hand2", "components": [{"type": "TriggerActivator"}]},
  {"name": "Hand3", "components": [{"type": "TriggerActivator"}]},
  {"name": "ChairCamera", "active": false},
  {"name": "Wall", "tag": "Untagged", "position": [0, 0, 50], "components": [{"type": "BoxCollider", "size": [1, 1, 0.2]}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Controls", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
      {"name": "Crosshair", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]},
      {"name": "Ring", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]},
      {"name": "Hand", "components": [{"type": "RectTransform", "sizeDelta": [120, 120]}, {"type": "Image", "color": "#FFFFFFC0"},
        {"type": "Button", "onClick": [{"object": "Player/Eye", "component": "CrosshairWithHandIcon", "operation": "Interact"}]}]},
      {"name": "Light"}, {"name": "UVLight"}, {"name": "MapButton"}]},
    {"name": "Exit"}, {"name": "Back"}, {"name": "Settings"},
    {"name": "Bar", "components": [{"type": "Image", "raycastTarget": false}, {"type": "UIBarraNegraAnimacion", "barraNegra": "HUD/Bar",
      "textoMensaje": "HUD/Bar/Text"}], "children": [{"name": "Text", "components": [{"type": "Text", "raycastTarget": false}]}]}]}
]})";

// The world comes first because the capture and input references are taken from its services. The
// capture backend and the log are in place before the constructor body builds the scene, so
// nothing the scene plays or logs while starting slips past them.
struct Aim : ::testing::Test {
  World world;
  CaptureBackend& capture = world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  Input& input = world.service<Input>();
  LogCapture log;

  Aim() {
    input.setScreenSize({1280, 720});
    world.service<UiService>();
    std::string error;
    auto doc = parseSceneText(kRoom, "room.json", error);
    EXPECT_TRUE(doc) << error;
    auto report = buildScene(world, doc);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    // The first frame lets the components start; whatever they played by then is thrown away, so
    // clipsStarted() begins empty in each test.
    world.step(1 / 60.0);
    capture.clear();
  }
  CrosshairWithHandIcon& cross() { return *world.find("Eye")->getComponent<CrosshairWithHandIcon>(); }
  Inventory& inv() { return *world.find("Inventory")->getComponent<Inventory>(); }
  const std::string& message() { return world.find("Bar")->getComponent<UIBarraNegraAnimacion>()->mensaje; }
  float handAlpha() { return world.find("Hand")->getComponent<Image>()->color.a; }
  // find() passes over inactive objects, also those inactive only through a parent, so this asks
  // whether the object is really on in the scene. Where an object's own flag matters under a
  // hidden parent, the tests use findIncludingInactive() instead.
  bool shown(const char* name) { return world.find(name) != nullptr; }
  // Something usable, 2 units straight ahead.
  SceneObject& ahead(const char* name, const char* tag) {
    SceneObject& o = world.createObject(name);
    o.setTag(tag);
    o.transform().setPosition({0, 0, 2});
    o.addComponent<BoxCollider>().size = Vec3(0.5f);
    return o;
  }
  // The frame sees it; then the hand is tapped, as a finger does, in the middle of the screen.
  void tapHand() {
    // Without this frame the hand would still be hidden from the last look, and a hidden hand
    // takes no tap.
    world.step(1 / 60.0);

    // Scheduled for the next frame to run; one already past would be missed. The point is half of
    // the 1280 by 720 screen, where the hand's 120-unit square sits, and the advance leaves time
    // for the finger to lift again.
    input.script().tap(ScriptedInput::When::frame(static_cast<int>(world.frame()) + 1), {640, 360});
    world.advance(0.1);
  }
  void pressE() {
    input.script().pressKey(ScriptedInput::When::frame(static_cast<int>(world.frame()) + 1), Key::E);
    world.advance(0.05);
  }
  // Takes the object out of play without destroying it, so the caller's reference stays good. The
  // last frame lets the crosshair notice that the ray now misses.
  void gone(SceneObject& o) {
    o.setTag("Untagged");
    o.transform().setPosition({0, 100, 0});
    world.step(1 / 60.0);
  }
};
}  // namespace

TEST_F(Aim, AKeyGoesIntoTheInventoryAndIsShownCloseUpUntilTheExitButton) {
  world.step(1 / 60.0);
  EXPECT_EQ(handAlpha(), 0) << "nothing usable ahead: no hand";
  EXPECT_TRUE(shown("Crosshair"));
  ahead("llave_Oficina", "Item");
  world.step(1 / 60.0);
  EXPECT_TRUE(shown("Ring"));
  EXPECT_FALSE(shown("Crosshair"));
  // The scene gives the hand the colour #FFFFFFC0, and C0 is 192, so the alpha to come back is 192
  // / 255, about 0.75. Restoring a plain 1 would fail here.
  EXPECT_FLOAT_EQ(handAlpha(), 0xC0 / 255.f) << "the hand comes back at its own alpha";

  tapHand();
  EXPECT_TRUE(inv().LLaveOffice);
  EXPECT_EQ(message(), "You have obtained the office key");
  EXPECT_EQ(capture.clipsStarted().front(), "sfx/pickup");
  EXPECT_TRUE(shown("Key"));
  // Game time stands still while the close-up is open, yet frames go on running.
  EXPECT_EQ(world.time().timeScale(), 0);
  EXPECT_FALSE(world.find("Player")->getComponent<TouchCameraRotation>()->girable);
  EXPECT_FALSE(shown("Controls"));
  EXPECT_FALSE(shown("Settings"));
  EXPECT_TRUE(shown("Exit"));
  EXPECT_TRUE(shown("Back"));

  // Called directly, since the scene's Exit object carries no button to tap. It has to undo each
  // thing the pickup changed: viewer, time scale, camera turning and controls.
  cross().Exit3Ditem();
  EXPECT_FALSE(shown("Key"));
  EXPECT_EQ(world.time().timeScale(), 1);
  EXPECT_TRUE(world.find("Player")->getComponent<TouchCameraRotation>()->girable);
  EXPECT_TRUE(shown("Controls"));
  EXPECT_TRUE(shown("Settings"));
  EXPECT_FALSE(shown("Exit"));
  EXPECT_FALSE(shown("Back"));
}

TEST_F(Aim, AnotherTagKeepsTheTargetButHidesTheHandAndEActsOnlyOverSomethingUsable) {
  SceneObject& door = ahead("Puerta", "Door");
  world.step(1 / 60.0);
  EXPECT_EQ(cross().interactuableObject.get(), &door);
  door.setTag("Untagged");
  world.step(1 / 60.0);
  // The ray still hits the box, so the target stays; the tag decides only whether the hand is
  // offered. That is why the E press below has a target and must still do nothing.
  EXPECT_EQ(cross().interactuableObject.get(), &door) << "kept";
  EXPECT_EQ(handAlpha(), 0);
  EXPECT_FALSE(world.find("Hand")->getComponent<Image>()->raycastTarget) << "and cannot be tapped";
  pressE();
  EXPECT_FALSE(log.contains("Interactuando con"));
  gone(door);
  EXPECT_EQ(cross().interactuableObject.get(), nullptr) << "a miss clears it";

  SceneObject& locked = ahead("Trastero", "Cerrada");
  world.step(1 / 60.0);
  pressE();
  EXPECT_TRUE(log.contains("Interactuando con: Trastero (Tag: Cerrada)"));
  EXPECT_EQ(message(), "locked door");
  EXPECT_EQ(capture.clipsStarted(), (std::vector<std::string>{"sfx/door_locked"}));
  gone(locked);
}

TEST_F(Aim, LockedBlockersAskForTheirKeyAndOpenForGood) {
  struct Case {
    const char* blocker;
    // Points at the flag in Inventory that opens this blocker, so one loop body can serve
    // different keys through inv().*c.key.
    bool Inventory::*key;
    const char* needs;  // "" for a blocker no key opens
  };
  for (const Case c : {Case{"BLQ_Oficina", &Inventory::LLaveOffice, "key"}, Case{"BLQ_Cel_320", &Inventory::LLave320, "key"},
                       Case{"BLQ_Room_2_floor", &Inventory::LLaveRoom2Floor, "key"}}) {
    SCOPED_TRACE(c.blocker);
    capture.clear();
    // A Ref turns empty when its object is destroyed, which a plain reference could not show.
    Ref<SceneObject> blocker(&ahead(c.blocker, "DoorBlocked"));
    tapHand();
    EXPECT_EQ(message(), "locked door");
    EXPECT_EQ(capture.clipsStarted(), (std::vector<std::string>{"sfx/door_locked"}));
    EXPECT_TRUE(blocker);
    inv().*c.key = true;
    world.advance(1);  // the hand's button takes a new tap after its last one is over
    tapHand();
    EXPECT_FALSE(blocker) << "destroyed";
    EXPECT_EQ(message(), "Key used. Door unlocked.");
    // The list still holds the refusal from the first tap, as it is cleared only once per case;
    // the unlocking sound is therefore looked for at the end.
    EXPECT_EQ(capture.clipsStarted().back(), "sfx/lock_open");
  }
  // The loop's last blocker was destroyed by its key, so the line of sight is free for this one.
  ahead("BLQ_Desconocido", "DoorBlocked");
  tapHand();
  EXPECT_TRUE(log.contains("Puerta bloqueada desconocida: BLQ_Desconocido"));
}

TEST_F(Aim, TheLeverFreesTheWashroomAndTheMasterKeyUncoversThePassage) {
  Ref<SceneObject> washroom(&ahead("BLQ_bano", "DoorBlocked"));
  tapHand();
  EXPECT_EQ(message(), "Locked door, I might need some kind of lever.");
  // The lever plays the part of a key here: the same blocker, tapped again with the flag set, is
  // destroyed.
  inv().Lever = true;
  world.advance(1);
  tapHand();
  EXPECT_FALSE(washroom);
  EXPECT_EQ(message(), "You have used the lever.");

  Ref<SceneObject> stairs(&ahead("BLQEscaleras", "DoorBlocked"));
  capture.clear();
  tapHand();
  EXPECT_EQ(message(), "A concealed mechanism. Requires a special key.");
  EXPECT_TRUE(capture.clipsStarted().empty()) << "no sound";
  inv().OldKey = true;
  world.advance(1);
  tapHand();
  EXPECT_FALSE(stairs);
  // Comparing the whole list shows that the mechanism's sound has not started yet, a tenth of a
  // second after the tap. The refusal before it added nothing to the list.
  EXPECT_EQ(capture.clipsStarted(), (std::vector<std::string>{"sfx/lock_open"}));
  world.time().setTimeScale(0);  // real time: it finishes with the game stopped
  world.advance(1);
  EXPECT_EQ(capture.clipsStarted().back(), "sfx/mechanism");
  EXPECT_EQ(message(), "You've uncovered a hidden path!");
  EXPECT_TRUE(world.find("Desk")->getComponent<Animation>()->isPlaying("Escritorio_Run"));
}

TEST_F(Aim, EachDocumentCountsAndEachToolRevealsItsButton) {
  // Both rounds use the same name, so the count has to go up per pickup and not per kind of
  // document.
  for (int n = 1; n <= 2; ++n) {
    SceneObject& doc = ahead("Documentos", "Item");
    tapHand();
    EXPECT_EQ(inv().Documents, n);
    EXPECT_TRUE(shown("Doc"));
    // The close-up has to be left first: while it is open the controls are hidden, and the hand
    // with them.
    cross().Exit3Ditem();
    // The pickup leaves the document's object alive, so it is moved away before the next one takes
    // its place.
    gone(doc);
    world.advance(1);
  }
  EXPECT_EQ(message(), "You found a classified document from Dr. Morvane");
  // The scene text does not mark this object inactive, so it was switched off when the scene
  // started and waits for its tool.
  EXPECT_FALSE(shown("Light"));
  SceneObject& torch = ahead("Linterna_I", "Item");
  tapHand();
  // The close-up still hides the controls around it, so find() would miss the button; its own flag
  // is what the pickup sets.
  EXPECT_TRUE(world.findIncludingInactive("Light")->activeSelf()) << "its HUD button, shown with the controls";
  EXPECT_TRUE(shown("Torch"));
  cross().Exit3Ditem();
  gone(torch);
  world.advance(1);
  Ref<SceneObject> map(&ahead("Plano", "Mapa"));
  tapHand();
  EXPECT_FALSE(map) << "the map is not kept";
  EXPECT_TRUE(world.findIncludingInactive("MapButton")->activeSelf());
  EXPECT_TRUE(shown("Map"));
  EXPECT_EQ(message(), "You found a Map");
}

TEST_F(Aim, TheRedButtonWantsAllThreeHandsAndShowsItsRewardOnce) {
  auto hand = [&](const char* n) -> TriggerActivator& { return *world.find(n)->getComponent<TriggerActivator>(); };
  // Two hands out of three, to show that a partly solved clock is refused.
  hand("Hand1").isActivated = hand("Hand2").isActivated = true;
  ahead("Boton", "Boton_Rojo");
  tapHand();
  EXPECT_EQ(message(), "\"Invisible to normal eyes, the time is, but revealed with special light\"");
  EXPECT_EQ(capture.clipsStarted(), (std::vector<std::string>{"sfx/refused"}));

  hand("Hand3").isActivated = true;
  world.advance(1);
  // Drops the refusal's sound, so the list below holds only what the successful press starts.
  capture.clear();
  tapHand();
  EXPECT_TRUE(log.contains("MecanismoActivado"));
  EXPECT_EQ(capture.clipsStarted(), (std::vector<std::string>{"sfx/mechanism"}));
  EXPECT_TRUE(world.find("Chair")->getComponent<Animation>()->isPlaying("Silla_Move"));
  EXPECT_EQ(message(), "You have solved the puzzle of time, take your reward under the chair");
  EXPECT_TRUE(shown("ChairCamera"));
  world.time().setTimeScale(0);
  // About 0.95 seconds have passed since the tap, counting the 0.1 inside tapHand(); the next 0.1
  // goes past the full second. Game time is stopped meanwhile, so the wait must run on real time.
  world.advance(0.85);
  EXPECT_TRUE(shown("ChairCamera"));
  world.advance(0.1);
  EXPECT_FALSE(shown("ChairCamera")) << "one real second";
  world.time().setTimeScale(1);

  capture.clear();
  // No extra wait is needed before this tap, as the camera check has already used up the time the
  // hand's button asks for.
  tapHand();
  EXPECT_EQ(message(), "You have already unlocked this mechanism.");
  EXPECT_EQ(capture.clipsStarted(), (std::vector<std::string>{"sfx/mechanism"})) << "the sound plays on every press";
  EXPECT_FALSE(shown("ChairCamera"));
}
