/*
 * Toggles doors and checks what a swing does to their state, collider, sound, layer and animation.
 * The fixture supplies a sound player with numbered clips, and makeDoor builds a door with two
 * linear clips, runs one frame for its start-up and clears the recorded sounds. Tests then toggle
 * the door and step time by hand, because a toggle during a swing is ignored and the next one
 * counts only once the swing has ended.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "game/AudioPlayer.h"
#include "game/Usable.h"
#include "world/DoorController.h"

using namespace eng;

namespace {
constexpr float kSwing = 2;  // seconds per clip
constexpr float kFrame = 1.f / 60;

std::shared_ptr<AnimationClip> swing(std::string name, float from, float to) {
  // Turns about the y axis alone, at constant speed: a swing from 0 to 90 stands at 45 degrees
  // after 1 s of its 2 s.
  Vec3Curve angles{Curve::linear(0, 0, kSwing, 0), Curve::linear(0, from, kSwing, to), Curve::linear(0, 0, kSwing, 0)};
  return std::make_shared<AnimationClip>(std::move(name), std::vector<TransformTrack>{{"", {}, angles, {}}}, kSwing);
}

struct Doors : ::testing::Test {
  World world;
  CaptureBackend& capture = world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  LogCapture log;

  Doors() {
    auto& sfx = world.createObject("AudioSFX").addComponent<AudioPlayer>();
    for (int i = 0; i < 18; ++i) {
      auto clip = std::make_shared<AudioClip>();
      // The name carries the clip's index, so a recorded "sfx6" tells which entry the door chose.
      clip->name = "sfx" + std::to_string(i);
      clip->samples.assign(clip->sampleRate, 0.f);
      sfx.audioClips.push_back(clip);
    }
  }

  // A door with its open and close clips and a box collider; `configure` runs before its
  // start-up.
  DoorController& makeDoor(const std::function<void(DoorController&)>& configure = {}, bool withCollider = true) {
    // The number of root objects goes into the name to keep doors in one world apart; the layer
    // test counts log lines by door name.
    SceneObject& o = world.createObject("Puerta_" + std::to_string(world.roots().size()));
    if (withCollider) o.addComponent<BoxCollider>();
    auto& anim = o.addComponent<Animation>();
    anim.playAutomatically = false;
    // The order matters: opening is clip 0 and closing is clip 1, and a door refers to its clips
    // by index.
    anim.addClip(swing("door_open", 0, 90));
    anim.addClip(swing("door_close", 90, 0));
    auto& door = o.addComponent<DoorController>();
    if (configure) configure(door);
    world.step(kFrame);
    capture.clear();
    return door;
  }
  std::vector<std::string> sounds() const { return capture.clipsStarted(); }
};
}  // namespace

TEST_F(Doors, ASecondTapDuringTheSwingIsIgnored) {
  DoorController& door = makeDoor();
  door.ToggleDoor(1);
  world.step(kFrame);
  door.ToggleDoor(1);
  EXPECT_TRUE(door.IsOpen());
  // With the frame already stepped this passes the 2 s swing, so the toggle further down finds the
  // door free.
  world.advance(kSwing);
  EXPECT_EQ(sounds(), std::vector<std::string>{"sfx6"});
  EXPECT_NEAR(door.transform().localEulerAngles().y, 90, 0.5f) << "the first swing ran to its end";

  door.ToggleDoor(1);
  EXPECT_FALSE(door.IsOpen());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"sfx6", "sfx7"}));
}

TEST_F(Doors, TheColliderIsATriggerUntil99PercentOfTheClip) {
  DoorController& door = makeDoor();
  Collider& collider = *door.getComponent<Collider>();
  door.ToggleDoor(1);
  EXPECT_TRUE(collider.isTrigger);
  // 0.99 x 2 s = 1.98 s lies between frames 118 and 119.
  world.advance(118 * kFrame);
  EXPECT_TRUE(collider.isTrigger);
  // Frame 119 is at about 1.983 s, past the 1.98 s mark but short of the clip's end at 2 s. The
  // collider is solid again while the clip still plays.
  world.step(kFrame);
  EXPECT_FALSE(collider.isTrigger);
  EXPECT_TRUE(door.doorAnimation->isPlaying("door_open")) << "the swing ends before its clip";
  door.ToggleDoor(1);
  EXPECT_FALSE(door.IsOpen()) << "and the door takes the next toggle";
}

TEST_F(Doors, SoundSetsByValor) {
  struct Case {
    int valor;
    bool placedOpen;
    std::vector<std::string> expected;
  };
  // Set 1 uses clips 6 and 7, set 2 uses 8 and 9, with the even one for opening. Other values give
  // no sound, but the door still moves.
  const Case cases[] = {
      {1, false, {"sfx6"}}, {2, false, {"sfx8"}}, {1, true, {"sfx7"}},
      {2, true, {"sfx9"}},  {0, false, {}},       {3, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "valor " << c.valor << (c.placedOpen ? ", placed open" : ""));
    DoorController& door = makeDoor([&](DoorController& d) { d.isOpen = c.placedOpen; });
    door.ToggleDoor(c.valor);
    EXPECT_EQ(door.IsOpen(), !c.placedOpen);
    EXPECT_TRUE(door.doorAnimation->isPlaying(c.placedOpen ? "door_close" : "door_open")) << "silent doors swing too";
    EXPECT_EQ(sounds(), c.expected);
  }
}

TEST_F(Doors, ADefaultLayerDoorMovesToDoorsOnce) {
  DoorController& door = makeDoor();
  DoorController& other = makeDoor([](DoorController& d) { d.object().setLayer(layers::index("Enemy")); });
  door.ToggleDoor(1);
  // The swing must be over, or the second toggle would be ignored and a single log line would
  // prove nothing.
  world.advance(kSwing);
  door.ToggleDoor(1);
  other.ToggleDoor(1);
  EXPECT_EQ(door.object().layer(), layers::index("Doors"));
  EXPECT_EQ(log.count("Cambiando layer de " + door.object().name() + " de Default a Doors"), 1);
  EXPECT_EQ(other.object().layer(), layers::index("Enemy"));
  EXPECT_EQ(log.count("Cambiando layer de " + other.object().name()), 0);
}

TEST_F(Doors, AMissingClipLeavesTheDoorAsItWas) {
  struct Case {
    int open, close;
  };
  for (const Case& c : {Case{0, 5}, Case{0, -1}}) {
    SCOPED_TRACE(c.close);
    log.clear();
    // The index is set before start-up, which is when the error is logged. Opening uses a valid
    // clip and still works; the failure shows on the way back.
    DoorController& door = makeDoor([&](DoorController& d) { d.closeAnimationIndex = c.close; });
    EXPECT_TRUE(log.contains(LogLevel::Error, "Índices de animación inválidos. La puerta tiene 2 animaciones."));
    door.ToggleDoor(1);
    world.advance(kSwing);
    ASSERT_TRUE(door.IsOpen());
    // Drops the opening sound, so that the empty list below speaks for the refused closing alone.
    capture.clear();
    door.ToggleDoor(1);
    EXPECT_TRUE(door.IsOpen());
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(door.doorAnimation->isPlaying());
    EXPECT_FALSE(door.getComponent<Collider>()->isTrigger);
    // Free again at once: had it started a swing it would now wait for an end that never comes.
    door.isOpen = false;
    door.ToggleDoor(1);
    EXPECT_TRUE(door.IsOpen());
  }
}

TEST_F(Doors, ADoorWithoutColliderOrSoundPlayerStillSwings) {
  world.step(kFrame);
  // Removed before makeDoor, so the door already starts up without a player to find.
  world.destroyImmediate(*world.find("AudioSFX"));
  DoorController& door = makeDoor({}, false);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "No se encontró un collider en la puerta."));
  door.ToggleDoor(1);
  EXPECT_TRUE(door.IsOpen());
  EXPECT_TRUE(door.doorAnimation->isPlaying("door_open"));
  world.advance(kSwing);
  door.ToggleDoor(1);
  EXPECT_FALSE(door.IsOpen());
}

TEST_F(Doors, UsingADoorPicksItsSoundSetByItsTag) {
  struct Case {
    const char* tag;
    std::vector<std::string> expected;
  };
  const Case cases[] = {{"Door", {"sfx6"}}, {"Doorbaths", {"sfx8"}}, {"DoorBlocked", {}}, {"Untagged", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    DoorController& door = makeDoor([&](DoorController& d) { d.object().setTag(c.tag); });
    static_cast<Usable&>(door).Use(Reach::Hand);
    // Unlike a silent sound set, a tag without sounds here means that the door does not open at
    // all.
    EXPECT_EQ(door.IsOpen(), !c.expected.empty());
    EXPECT_EQ(sounds(), c.expected);
  }
}
