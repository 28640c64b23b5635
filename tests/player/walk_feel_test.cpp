#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "player/CameraWalkEffect.h"
#include "player/MobileOptimizedFootsteps.h"
#include "walk_level.h"

using namespace eng;

namespace {

std::shared_ptr<AudioClip> loop(const char* name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples.assign(44100, 0.1f);
  return clip;
}

// The walking player with the camera's bob and the body's footsteps on it.
struct WalkFeel : walk::WalkLevel {
  CameraWalkEffect& bob = camera.addComponent<CameraWalkEffect>();
  MobileOptimizedFootsteps& steps = player.addComponent<MobileOptimizedFootsteps>();
  std::shared_ptr<AudioClip> tile = loop("tile"), wood = loop("wood");

  WalkFeel() {
    floor.setTag("Tile");
    steps.defaultFootstepsLoop = tile;
    // Tile has no entry and Carpet has one without a clip, so both ways of ending up on the
    // default loop are covered.
    steps.surfaceSounds = {{"Wood", wood}, {"Carpet", nullptr}};
  }
  // Dereferences without a check, so the footsteps must already have their source; the tests here
  // call it only after stand().
  AudioSource& source() { return *steps.source(); }
  Vec3 cameraOffset() const { return camera.transform().localPosition() - kCameraRest; }
};

struct SpeedCase {
  float speed;
  float frequency;  // bob cycles per second
  float pitch;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SpeedCase. It makes a failing case print its speed instead of raw bytes.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.speed << " units/s"; }

class SpeedFeel : public WalkFeel, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedFeel, TheBobFrequencyAndTheStepPitchFollowTheSpeed) {
  const SpeedCase& c = GetParam();
  mover->moveSpeed = c.speed;
  stand();
  deflect({0, 1});
  // The first half second lets the speed, pitch and volume settle. The next full second is
  // measured, so the difference in cycles is the frequency itself. That needs a walkCycle that
  // runs on past 1, since up to 2.5 cycles pass.
  world.advance(0.5);
  const float cycle0 = bob.walkCycle();
  world.advance(1);
  EXPECT_NEAR(bob.currentSpeed(), c.speed, 0.01f);
  EXPECT_NEAR(bob.walkCycle() - cycle0, c.frequency, 0.01f);
  EXPECT_NEAR(source().pitch, c.pitch, 1e-3f);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_NEAR(source().volume, steps.volume, 0.01f);
}

// At 3.5 the frequency is half the speed, 1.75, and the pitch lies midway between 0.8 and 1.5.
// Half of 0.5 would be 0.25 but is held up at 1.5, and half of 6 would be 3 but is held down at
// 2.5.
INSTANTIATE_TEST_SUITE_P(Speeds, SpeedFeel,
                         ::testing::Values(SpeedCase{0.5f, 1.5f, 0.8f},    // the floors
                                           SpeedCase{3.5f, 1.75f, 1.15f},  // in between
                                           SpeedCase{6, 2.5f, 1.5f},       // full speed and more
                                           SpeedCase{8, 2.5f, 1.5f}));

TEST_F(WalkFeel, TheBobSwaysOnASlantedLineAndSettlesWhenTheWalkStops) {
  stand();
  deflect({0, 1});
  float highest = 0, lowest = 0;
  for (int i = 0; i < 120; ++i) {
    world.step(1 / 60.f);
    const Vec3 o = cameraOffset();
    highest = std::max(highest, o.y);
    lowest = std::min(lowest, o.y);
    // Up goes with left: the sideways term is a quarter turn ahead and of opposite sign.
    if (std::abs(o.y) > 0.02f) {
      EXPECT_LT(o.x * o.y, 0) << "frame " << i;
    }
  }
  // A fresh bob (0.05 at full speed, eased by the speed fraction and smoothed over 0.1 s) at the
  // walk's speed: a change of any of those defaults shows here.
  EXPECT_NEAR(highest, 0.034f, 0.004f);
  EXPECT_NEAR(lowest, -0.031f, 0.004f);
  EXPECT_TRUE(bob.walking());

  letGo();
  world.advance(0.5);
  EXPECT_FALSE(bob.walking());
  EXPECT_NEAR(glm::length(cameraOffset()), 0, 1e-3f);
  // The steps take a little longer to fade below hearing, and only then stop.
  EXPECT_TRUE(source().isPlaying());
  world.advance(0.5);
  EXPECT_LT(source().volume, 0.01f);
  EXPECT_FALSE(source().isPlaying());
}

TEST_F(WalkFeel, FallingNeitherBobsNorSteps) {
  stand();
  deflect({0, 1});
  world.advance(0.5);
  // The ground goes while the stick is still held. The speed stays above 1, so it is the missing
  // floor and not a halt that ends the bob and the steps.
  floor.setActive(false);
  world.advance(1);
  EXPECT_GT(bob.currentSpeed(), 1);
  EXPECT_FALSE(bob.walking());
  EXPECT_NEAR(glm::length(cameraOffset()), 0, 0.01f);
  EXPECT_FALSE(source().isPlaying());
}

TEST_F(WalkFeel, NothingChangesWhileGameTimeIsStopped) {
  stand();
  deflect({0, 1});
  world.advance(0.3);
  world.time().setTimeScale(0);
  const Vec3 offset = cameraOffset();
  const float volume = source().volume, pitch = source().pitch, cycle = bob.walkCycle();
  world.advance(1);
  EXPECT_EQ(cameraOffset(), offset);
  EXPECT_EQ(source().volume, volume);
  EXPECT_EQ(source().pitch, pitch);
  EXPECT_EQ(bob.walkCycle(), cycle);
  // A speed worked out by dividing by the frame time would turn infinite or NaN here, where that
  // time is zero.
  EXPECT_TRUE(std::isfinite(bob.currentSpeed()) && std::isfinite(steps.speed()));
}

// Wood floor ahead of the tiles; carpet beyond has an entry without a loop.
TEST_F(WalkFeel, TheSurfaceTagUnderfootChoosesTheLoop) {
  // Patches are 4 deep, so wood covers z from 4 to 8 and carpet from 10 to 14, with bare tiles
  // between. Their tops are at 0.05, above the floor's 0, so a probe from above meets the patch
  // first.
  auto patch = [&](const char* tag, float z) {
    SceneObject& o = world.createObject(tag);
    o.setTag(tag);
    o.addComponent<BoxCollider>().size = {4, 0.2f, 4};
    o.transform().setPosition({0, -0.05f, z});  // a little above the main floor
  };
  patch("Wood", 6);
  patch("Carpet", 12);
  stand();
  EXPECT_EQ(steps.surfaceTag(), "Tile");
  EXPECT_EQ(source().clip, tile);

  deflect({0, 1});
  world.advance(1.4);  // on the wood from about 0.8 s
  EXPECT_EQ(steps.surfaceTag(), "Wood");
  EXPECT_EQ(source().clip, wood);
  EXPECT_TRUE(source().isPlaying());  // restarted on the new clip

  world.advance(1.2);  // onto the carpet
  EXPECT_EQ(steps.surfaceTag(), "Carpet");
  // The tag already reads Carpet, so the tile clip is the default standing in for the empty entry.
  EXPECT_EQ(source().clip, tile);
  EXPECT_TRUE(source().isPlaying());
}

TEST_F(WalkFeel, TheStepIntensityCanBeTunedWithinBounds) {
  // Requests outside the range end at the nearest bound: 0.5 becomes 0.2, -1 becomes 0, and a
  // frequency of 0.1 becomes 0.5.
  bob.SetEffectIntensity(0.5f, -1);
  EXPECT_EQ(bob.walkingBounceMagnitude, 0.2f);
  EXPECT_EQ(bob.walkingSidewaySway, 0);
  bob.SetStepFrequency(0.1f);
  EXPECT_EQ(bob.stepFrequencyMultiplier, 0.5f);
}

// Uses a bare world, because the fixture would supply the very body that has to be absent.
TEST(CameraWalkEffectAlone, WithoutABodyItSaysSoAndSwitchesOff) {
  World world;
  LogCapture log;
  SceneObject& camera = world.createObject("Camera");
  auto& bob = camera.addComponent<CameraWalkEffect>();
  world.advance(0.1);
  EXPECT_TRUE(log.contains(LogLevel::Error, "CameraWalkEffect"));
  EXPECT_FALSE(bob.enabled());
}

}  // namespace
