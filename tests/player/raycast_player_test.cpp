/*
 * Touches are scripted into a small room built from JSON, and the tests check which object a tap
 * reaches, which sounds start and what state is left behind. World points are projected through
 * the main camera to get the touch position, the world is stepped, and the doors, the message bar,
 * the inventory and the capturing audio backend are then read. A scripted event is set for the
 * frame after the current one, so the world has to be stepped before its effect can be seen.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "engine/render/components/camera.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_service.h"
#include "player/RaycastPlayer.h"
#include "ui/hud/UIBarraNegraAnimacion.h"
#include "game/Usable.h"
#include "world/DoorController.h"
#include "world/Inventory.h"
#include "world/Item.h"
#include "world/Slot.h"

using namespace eng;

namespace {
// Something usable that the player's code has never heard of.
struct Lever : Usable {
  // One entry for each use, in order, so a test can tell a single use from a repeated one.
  std::vector<Reach> uses;
  void Use(Reach reach) override { uses.push_back(reach); }
};

// A camera at the origin looking down +z at a door straight ahead and a locked blocker to the
// right, with the shared sound player and the message bar.
const char* kRoom = R"({"objects": [
  {"name": "AudioSFX", "components": [{"type": "AudioPlayer", "audioClips": [
    "sfx/refused", "sfx/heal", "sfx/flashlight_switch", "sfx/slot_select", "sfx/menu_open", "sfx/door_locked",
    "sfx/door1_open", "sfx/door1_close", "sfx/door2_open", "sfx/door2_close", "sfx/pickup"]}]},
  {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60},
    {"type": "RaycastPlayer", "uIBarraNegraAnimacion": "HUD/Bar"}]},
  {"name": "Door", "tag": "Door", "position": [-0.5, 0, 3], "components": [
    {"type": "BoxCollider", "center": [0.5, 0, 0], "size": [1, 2, 0.1]},
    {"type": "Animation", "clips": ["door_open", "door_close"], "playAutomatically": false},
    {"type": "DoorController"}]},
  {"name": "BLQ_Oficina", "tag": "DoorBlocked", "position": [2.5, 0, 3], "components": [
    {"type": "BoxCollider", "size": [1, 2, 0.1]}]},
  {"name": "LeftDoor", "tag": "Door", "position": [-2.5, 0, 3], "components": [
    {"type": "BoxCollider", "center": [0.5, 0, 0], "size": [1, 2, 0.1]},
    {"type": "Animation", "clips": ["door_open", "door_close"], "playAutomatically": false},
    {"type": "DoorController"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Joystick", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1],
      "sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "FloatingJoystick"}]},
    {"name": "Panel", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
      {"type": "Image"}]},
    {"name": "Bar", "components": [{"type": "Image", "raycastTarget": false}, {"type": "UIBarraNegraAnimacion", "barraNegra": "HUD/Bar",
      "textoMensaje": "HUD/Bar/Text"}], "children": [{"name": "Text", "components": [{"type": "Text", "raycastTarget": false}]}]}]}
]})";

// Kept apart from the gtest fixture so that a test can also build a fresh room for each row of a
// table.
struct RoomScene {
  World world;
  // Installed before the scene is built, so that the doors and the player already play into the
  // capture when they first run.
  CaptureBackend& capture = world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  Input& input = world.service<Input>();

  RoomScene() {
    input.setScreenSize({640, 360});
    world.service<UiService>();
    std::string error;
    auto doc = parseSceneText(kRoom, "room.json", error);
    EXPECT_TRUE(doc) << error;
    auto report = buildScene(world, doc);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    // The first frame lets the components start. Whatever they played in it is then dropped, so
    // that clipsStarted() holds only the sounds of the test's own touches.
    world.step(1.0 / 60);
    capture.clear();
  }
  // A finger down on the point where the world point is seen, and up a frame later.
  void tapAt(const Vec3& worldPoint) {
    const Vec3 s = Camera::main(world)->worldToScreenPoint(worldPoint);
    // The script takes frame numbers, and frame() + 1 is the next frame to be stepped.
    input.script().tap(ScriptedInput::When::frame(static_cast<int>(world.frame()) + 1), {s.x, s.y});
    world.advance(0.1);
  }
  DoorController& door(const char* name = "Door") { return *world.find(name)->getComponent<DoorController>(); }
  // A finger down where the world point is seen, moved by `travel` screen pixels, lifted after
  // `hold` seconds, then half a second more.
  void press(const Vec3& worldPoint, double hold, Vec2 travel) {
    const Vec3 s = Camera::main(world)->worldToScreenPoint(worldPoint);
    const Vec2 from(s.x, s.y);
    // Worked out anew at each call, because the frame number moves on between the down, the move
    // and the up.
    auto next = [&] { return ScriptedInput::When::frame(static_cast<int>(world.frame()) + 1); };
    input.script().touchDown(next(), from, 0);
    world.step(1.0 / 60);
    // Read after the step that delivers the touch-down, so the hold is counted from that frame. A
    // hold of 0.1 takes six steps of 1/60 s, and the finger lifts in the step after them.
    const double downAt = world.time().realTime();
    // The whole travel is made in the first frame of the hold. A still finger gets no move event
    // at all.
    if (travel != Vec2(0)) input.script().touchMove(next(), from + travel, 0);
    while (world.time().realTime() - downAt < hold - 1e-6) world.step(1.0 / 60);
    // Lifts at the moved position, so the up event adds no travel of its own.
    input.script().touchUp(next(), from + travel, 0);
    world.advance(0.5);
  }
};
struct Room : ::testing::Test, RoomScene {};
}  // namespace

// The Door object stands at x = -0.5 with its collider 0.5 to the side, so the panel spans x from
// -0.5 to 0.5 and (0, 0, 3) is its middle.
TEST_F(Room, ATapSwingsTheDoorItLandsOnWithItsSound) {
  tapAt({0, 0, 3});
  EXPECT_TRUE(door().isOpen);
  EXPECT_EQ(world.find("Eye")->getComponent<RaycastPlayer>()->GetTouchedObject(), world.find("Door"));
  EXPECT_EQ(capture.clipsStarted(), (std::vector<std::string>{"sfx/door1_open"}));

  // Once the swing is over, a finger that went down on the empty ceiling and moves over the
  // door does nothing: only the touch-down counts.
  world.advance(2);
  const Vec3 from = Camera::main(world)->worldToScreenPoint({0, 10, 3}), to = Camera::main(world)->worldToScreenPoint({0.3f, 0, 3});
  // The drag lasts 0.3 s and the second that follows outlasts it, so the finger has crossed onto
  // the door and lifted before the check.
  input.script().drag(ScriptedInput::When::frame(static_cast<int>(world.frame()) + 1), {from.x, from.y}, {to.x, to.y}, 0.3f);
  world.advance(1);
  EXPECT_TRUE(door().isOpen);
}

// The blocker has a name, a tag and a collider but no behaviour of its own, so both the sound and
// the message must come from the code that handles the tap.
TEST_F(Room, ABlockedDoorIsReportedLockedAndAMissClearsTheTarget) {
  tapAt({2.5, 0, 3});
  EXPECT_EQ(capture.clipsStarted(), (std::vector<std::string>{"sfx/door_locked"}));
  EXPECT_EQ(world.find("Bar")->getComponent<UIBarraNegraAnimacion>()->mensaje, "locked door");
  tapAt({0, 10, 3});  // the empty ceiling
  EXPECT_EQ(world.find("Eye")->getComponent<RaycastPlayer>()->GetTouchedObject(), nullptr);
}

TEST_F(Room, ATapUsesAnyUsableThingItLandsOn) {
  SceneObject& o = world.createObject("Lever");
  // The door's collider ends at y = 1 and the lever's begins at 1.75, so the tap cannot land on
  // both.
  o.transform().setPosition({0, 2, 3});
  o.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.1f};
  Lever& lever = o.addComponent<Lever>();
  world.step(1.0 / 60);
  tapAt({0, 2, 3});
  // Exactly one entry: the tap used the lever once, and with the Tap reach.
  EXPECT_EQ(lever.uses, std::vector<Reach>{Reach::Tap});
  EXPECT_FALSE(door().isOpen);
}

TEST(RoomTouches, OnlyAQuickTapInPlaceActsNeverAFingerThatWalksOrLooks) {
  // The screen is 640 x 360, a third of the reference: 20 reference pixels are 6.7 of its pixels.
  struct Case {
    const char* what;
    const char* door;
    Vec3 at;
    double hold;
    Vec2 travel;
    bool opens;
  };
  // The rows lie on both sides of two limits. Travel of 3 pixels is under the 6.7 allowed and 7 is
  // just over it; a still finger held for 0.2 s acts and one held for 0.6 s does not. LeftDoor is
  // seen at about x = 112, inside the joystick's half, which ends at 320.
  const Case cases[] = {
      {"a quick tap", "Door", {0.2f, 0, 3}, 0.1, {3, 0}, true},
      {"a quick tap on the joystick's half", "LeftDoor", {-2, 0, 3}, 0.2, {0, 0}, true},
      {"a thumb put down to walk", "LeftDoor", {-2, 0, 3}, 0.6, {0, 0}, false},
      {"a finger put down to look", "Door", {0.2f, 0, 3}, 0.2, {20, 0}, false},
      {"a quick tap that slid", "Door", {0.2f, 0, 3}, 0.1, {7, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new room for each row, since a door opened or a sound recorded by one row would spoil the
    // next.
    RoomScene room;
    room.press(c.at, c.hold, c.travel);
    EXPECT_EQ(room.door(c.door).isOpen, c.opens);
    // Sound and door must agree: a press that opens nothing must also be silent.
    EXPECT_EQ(room.capture.clipsStarted().empty(), !c.opens);
  }
  // A tap on an interface element over the door stays on the interface.
  RoomScene room;
  // The panel starts inactive so that the rows above reach the doors. The press below is one that
  // would open the door without it.
  room.world.find("HUD")->transform().find("Panel")->object().setActive(true);
  room.press({0.2f, 0, 3}, 0.1, {0, 0});
  EXPECT_FALSE(room.door().isOpen);
}

TEST_F(Room, ATappedItemFarAwayIsFiledWithItsSoundButNoFlagNorCloseUp) {
  SceneObject& pack = world.createObject("Inventory");
  SceneObject& grid = world.createObject("Grid");
  for (int i = 0; i < 20; ++i) world.createObject("Slot", &grid.transform()).addComponent<Slot>();
  Inventory& inventory = pack.addComponent<Inventory>();
  // The holder and the player's inventory are set before the step below, so they are in place when
  // the new components first run.
  inventory.slotHolder = &grid;
  world.find("Eye")->getComponent<RaycastPlayer>()->inventory = &inventory;
  SceneObject& key = world.createObject("llave_Oficina");
  key.setTag("Item");
  // Seen from the origin, the line to the tapped point climbs 40 in 89, so at the door's distance
  // of 3 it is at about y = 1.35, above the door's top at 1. The box is 2 deep, which puts its
  // near face at z = 89, where the tap is aimed.
  key.transform().setPosition({0, 40, 90});  // over the door, far off
  key.addComponent<BoxCollider>().size = Vec3(2);
  key.addComponent<Item>().ID = 12;
  world.step(1 / 60.0);
  tapAt({0, 40, 89});
  // The first of the twenty empty slots takes the item.
  EXPECT_EQ(grid.transform().child(0)->object().getComponent<Slot>()->ID, 12);
  EXPECT_TRUE(key.getComponent<Item>()->pickedUp);
  EXPECT_FALSE(inventory.LLaveOffice) << "the tap has no key logic";
  EXPECT_EQ(capture.clipsStarted(), (std::vector<std::string>{"sfx/pickup"}));
  EXPECT_EQ(world.time().timeScale(), 1) << "no close-up";
}
