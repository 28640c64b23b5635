/*
 * Exercises the handheld torches: switching between the normal and UV one, dimming near a wall,
 * flickering in bursts, and lagging behind a turn. Each test builds its objects in code, steps the
 * world and reads back light intensity, active state or lag. The switching and flicker tests use
 * the fixture's world, while the wall and turn tests make a new world for each case so that
 * nothing carries over.
 */
#include <gtest/gtest.h>

#include "effects/ControladorLinternas.h"
#include "effects/DynamicFlashlightIntensity.h"
#include "effects/FlashlightRotationLag.h"
#include "effects/LinternaParpadeo.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/render/components/light.h"
#include "game/AudioPlayer.h"
#include "engine/audio/sound_bank.h"

using namespace eng;

namespace {
struct Torches : ::testing::Test {
  World world;
  // Initialised from world, so it has to be declared after it.
  CaptureBackend& capture = world.service<AudioService>().install(std::make_unique<CaptureBackend>());
};
}  // namespace

TEST_F(Torches, EachButtonLightsItsOwnTorchPuttingTheOtherOut) {
  SceneObject& sfx = world.createObject("AudioSFX");
  auto& player = sfx.addComponent<AudioPlayer>();
  // The switch sound comes third, behind two unrelated clips, so the check on the started clips
  // would also catch a wrong pick from the list.
  for (const char* clip : {"sfx/refused", "sfx/heal", "sfx/flashlight_switch"}) player.audioClips.push_back(findClip(clip));
  SceneObject& normal = world.createObject("Torch");
  SceneObject& uv = world.createObject("UVTorch");
  auto& switcher = world.createObject("Hands").addComponent<ControladorLinternas>();
  switcher.linternaNormal = &normal;
  switcher.linternaUV = &uv;
  // Both objects are created active, so it is this first step that has to put them out.
  world.step(1 / 60.0);
  EXPECT_FALSE(normal.activeSelf());
  EXPECT_FALSE(uv.activeSelf());

  struct Press {
    bool uvButton;
    bool normalOn, uvOn;
  };
  // Each row is the state after one press, starting with both out. Pressing the lit torch's button
  // puts it out (rows 1 and 2), and pressing the other button swaps them (rows 3 and 4).
  for (const Press p : {Press{false, true, false}, Press{false, false, false}, Press{false, true, false},
                        Press{true, false, true}, Press{false, true, false}, Press{true, false, true}, Press{true, false, false}}) {
    p.uvButton ? switcher.BotonLinternaUV() : switcher.BotonLinteraNormal();
    EXPECT_EQ(normal.activeSelf(), p.normalOn);
    EXPECT_EQ(uv.activeSelf(), p.uvOn);
  }
  // Seven presses give seven sounds: putting a torch out clicks as well as lighting one.
  EXPECT_EQ(capture.clipsStarted(), std::vector<std::string>(7, "sfx/flashlight_switch"));
}

TEST_F(Torches, ANearWallDimsTheLightAtAnyFrameRate) {
  struct Case {
    float wall;
    float fraction;
  };
  for (int fps : {10, 30, 60, 240})
    for (const Case c : {Case{0.4f, 0.25f}, Case{2.75f, 0.625f}, Case{6, 1}}) {
      SCOPED_TRACE(testing::Message() << fps << " fps, wall at " << c.wall);
      World w;
      SceneObject& wall = w.createObject("Wall");
      wall.addComponent<BoxCollider>().size = {10, 10, 0.02f};
      // The box is 0.02 thick and centred on its position, so the extra 0.01 puts its near face
      // exactly c.wall ahead of the torch.
      wall.transform().setPosition({0, 0, c.wall + 0.01f});
      SceneObject& torch = w.createObject("Torch");
      auto& light = torch.addComponent<Light>();
      light.intensity = 8;
      torch.addComponent<DynamicFlashlightIntensity>();
      // Three seconds let the intensity settle: from a base of 8 the cases end at 2, 5 and 8.
      w.advance(3, fps);
      EXPECT_NEAR(light.intensity, 8 * c.fraction, 0.05f);
    }
}

TEST_F(Torches, AFlickerSequenceGoesDarkAndAlwaysComesBackToItsBase) {
  SceneObject& torch = world.createObject("Torch");
  auto& light = torch.addComponent<Light>();
  light.intensity = 4;
  auto& flicker = torch.addComponent<LinternaParpadeo>();
  flicker.seedRandom(5);
  flicker.probabilidadParpadeo = 1;
  // Equal limits fix each burst at three flickers, and with no flashes the intensity can only be 0
  // or the base of 4.
  flicker.parpadeosMinimosPorSecuencia = flicker.parpadeosMaximosPorSecuencia = 3;
  flicker.probabilidadDestello = 0;
  int darkenings = 0;
  bool wasDark = false;
  // The first decision comes 1 to 4 s in; a burst of three lasts under a second and a half.
  for (int i = 0; i < 60 * 4 + 90; ++i) {
    world.step(1 / 60.0);
    const bool dark = light.intensity == 0;
    if (dark && !wasDark) ++darkenings;
    wasDark = dark;
    EXPECT_TRUE(light.intensity == 0 || light.intensity == 4);
    // Leaves only when the burst is over, so the light is back at its base and no later burst is
    // counted.
    if (darkenings == 3 && !flicker.parpadeando()) break;
  }
  EXPECT_EQ(darkenings, 3);
  EXPECT_EQ(light.intensity, 4);

  // Hidden mid-burst and shown again, the torch keeps its real base.
  world.advance(4);
  // Waits up to ten seconds for a dark moment inside a burst. Hiding the torch there is the hard
  // case: taking the base again from the light as it stands would give 0 instead of 4.
  for (int i = 0; i < 600 && !(flicker.parpadeando() && light.intensity == 0); ++i) world.step(1 / 60.0);
  torch.setActive(false);
  torch.setActive(true);
  world.advance(8);
  EXPECT_EQ(flicker.intensidadBase(), 4);

  // A stopped game holds it steady.
  world.time().setTimeScale(0);
  const float held = light.intensity;
  for (int i = 0; i < 600; ++i) {
    world.step(1 / 60.0);
    EXPECT_EQ(light.intensity, held);
  }
}

TEST_F(Torches, TheTorchLagsAgainstThisFramesTurnWithinItsLimits) {
  struct Case {
    float turn;
    float lag;
  };
  // The lag runs against the turn at half its size, so 2 degrees gives -1. A turn of 100 would
  // give -50 and is held at -30.
  for (const Case c : {Case{2, -1}, Case{-2, 1}, Case{100, -30}, Case{-100, 30}}) {
    SCOPED_TRACE(c.turn);
    World w;
    SceneObject& body = w.createObject("Player");
    SceneObject& torch = w.createObject("Torch", &body.transform());
    auto& lag = torch.addComponent<FlashlightRotationLag>();
    lag.cameraTransform = &body;
    // A frame passes before the turn, so that the turn falls between two steps.
    w.step(1 / 60.0);
    body.transform().setEulerAngles({0, c.turn, 0});
    w.step(1 / 60.0);
    EXPECT_NEAR(lag.lag().x, c.lag, 1e-3);
    // Still again, it eases back toward nothing.
    w.advance(3);
    EXPECT_NEAR(lag.lag().x, 0, 0.05);
  }
}
