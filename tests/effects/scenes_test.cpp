/*
 * Loads the game's own scenes and checks that the effects are wired up in them: the waking blink,
 * flickering and shorting lamps, torch sounds, dust noise, the closing fade and the torch's aim.
 * Each test opens a scene by name, finds components by type or object path, then runs simulated
 * time until the effect should show. These tests therefore depend on scene data as much as on
 * code, and renaming or moving an object in a scene can break them.
 */
#include <gtest/gtest.h>

#include "dice.h"

#include "effects/BlinkWakeEffect.h"
#include "effects/ControladorLinternas.h"
#include "effects/FlickeringLight.h"
#include "effects/LinternaParpadeo.h"
#include "effects/MaterialShortCircuit.h"
#include "effects/SimpleNoise3DGenerator.h"
#include "effects/SimpleSparkRainGenerator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/particle_system.h"
#include "engine/scene/scenes.h"
#include "engine/ui/components/canvas.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/text.h"

using namespace eng;

namespace {

struct ShippedScene : ::testing::Test {
  LogCapture quiet;
  World world;
  void open(const char* name) {
    // Seeded before the load, so whatever the scene's objects draw at random is the same on every
    // run.
    seedDice(3);
    // With background loading off, the scene is ready after the single step below instead of at
    // some later frame.
    world.service<Scenes>().setBackgroundLoads(false);
    world.service<Scenes>().load(name);
    world.step(1 / 60.0);
    ASSERT_EQ(world.sceneName(), name);
    // One more frame, so the new scene's objects have been updated before the test looks at them.
    world.step(1 / 60.0);
  }
  // The component on the object at "Root/Child/...".
  template <class T>
  T* at(std::string_view path) {
    // A path without a slash leaves cut at npos, so the whole path is the root's name and the loop
    // below is skipped.
    const size_t cut = path.find('/');
    SceneObject* o = world.findIncludingInactive(path.substr(0, cut));
    // from stays on the slash before the next name. For "FailingLamps/BrokenLamp/Bulb" the loop
    // first finds BrokenLamp, then Bulb, then next is npos and it ends. A missing child sets o to
    // null, which also ends it.
    for (size_t from = cut; o && from != std::string_view::npos;) {
      const size_t next = path.find('/', from + 1);
      const std::string_view name = path.substr(from + 1, next == std::string_view::npos ? next : next - from - 1);
      SceneObject* child = nullptr;
      // There is no early exit, so among children with the same name the last one wins.
      for (Transform* c : o->transform().children())
        if (c->object().name() == name) child = &c->object();
      o = child;
      from = next;
    }
    return o ? o->getComponent<T>() : nullptr;
  }
};

}  // namespace

TEST_F(ShippedScene, TheLevelOpensWithTheEyesBlinkingAwakeUnderTheOpeningTexts) {
  open("Level_1");
  auto* blink = world.findComponent<BlinkWakeEffect>();
  ASSERT_NE(blink, nullptr);
  EXPECT_TRUE(blink->IsWaking());
  Image* eyelid = blink->getComponent<Image>();
  ASSERT_NE(eyelid, nullptr);
  // The eyelid image sits directly under its canvas, so moving it deeper in the scene would break
  // this lookup.
  auto* eyelidCanvas = blink->object().transform().parent()->object().getComponent<Canvas>();
  auto* textCanvas = at<Canvas>("IntroCanvas");
  ASSERT_TRUE(eyelidCanvas && textCanvas);
  EXPECT_LT(eyelidCanvas->sortOrder, textCanvas->sortOrder) << "the opening texts show over the eyelid";
  float highest = 0;
  for (int i = 0; i < 60 * 4; ++i) {
    world.step(1 / 60.0);
    highest = std::max(highest, eyelid->color.a);
  }
  EXPECT_EQ(highest, 1) << "the eyes closed in a blink";
  // Eight seconds in all, by which time the waking must be over and the eyelid fully clear.
  world.advance(4, 60);
  EXPECT_FALSE(blink->IsWaking());
  EXPECT_EQ(eyelid->color.a, 0);
}

TEST_F(ShippedScene, TheLevelsEyesBlinkOnceAndTheFlashlightsCrackleAsTheyFlicker) {
  open("Level_1");
  auto* blink = world.findComponent<BlinkWakeEffect>();
  ASSERT_NE(blink, nullptr);
  world.advance(12, 30);
  ASSERT_FALSE(blink->IsWaking());
  // Scripted input is tied to a frame number, so the press is set for the next frame.
  world.service<Input>().script().pressKey(ScriptedInput::When::frame(static_cast<int>(world.frame()) + 1), Key::Space);
  world.advance(0.2, 30);
  EXPECT_FALSE(blink->IsWaking()) << "the blink's test key is not the player's";

  // The true includes inactive objects, which matters because the torches start switched off.
  const auto torches = world.findComponents<LinternaParpadeo>(true);
  ASSERT_EQ(torches.size(), 2u);
  for (LinternaParpadeo* torch : torches) {
    ASSERT_NE(torch->sonidoParpadeo, nullptr) << torch->object().name() << " flickers in silence";
    EXPECT_GT(torch->sonidoParpadeo->length(), 0);
  }
}

TEST_F(ShippedScene, TheCorridorsLampsFlickerAndTheShortingOneSparksAndBuzzes) {
  open("Level_1");
  auto* flicker = at<FlickeringLight>("FailingLamps/FlickeringLamp_Corridor/Bulb");
  auto* broken = at<FlickeringLight>("FailingLamps/BrokenLamp/Bulb");
  auto* shorting = at<MaterialShortCircuit>("FailingLamps/ShortingLamp/Bulb");
  auto* sparks = at<SimpleSparkRainGenerator>("FailingLamps/ShortingLamp/Sparks");
  ASSERT_TRUE(flicker && broken && shorting && sparks);
  EXPECT_TRUE(shorting->active());
  auto* buzz = at<AudioSource>("FailingLamps/ShortingLamp/Sparks");
  ASSERT_NE(buzz, nullptr);
  EXPECT_TRUE(buzz->loop);
  EXPECT_TRUE(buzz->isPlaying());
  auto* bulb = at<MeshRenderer>("FailingLamps/FlickeringLamp_Corridor");
  ASSERT_NE(bulb, nullptr);
  const Light& light = *at<Light>("FailingLamps/FlickeringLamp_Corridor/Bulb");
  // Starting values outside the lamp's expected range, so that the first frame replaces both.
  float lowest = 10, highest = 0;
  int sparkFrames = 0, darkBrokenFrames = 0, frames = 0;
  for (; frames < 60 * 30; ++frames) {
    world.step(1 / 60.0);
    lowest = std::min(lowest, light.intensity);
    highest = std::max(highest, light.intensity);
    // The particle system is checked for null first, and a frame counts only when sparks are alive
    // in it.
    sparkFrames += sparks->particles() && sparks->particles()->simulation.particleCount() > 0;
    darkBrokenFrames += broken->isDark();
    if (light.intensity == 0) {
      // Read in the same frame as the light, so the glow has to follow without a frame's delay.
      EXPECT_EQ(bulb->materials[1]->emissionColor.r, 0) << "a dark lamp's bulb is dead";
    }
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_GT(highest, 1.2f);
  EXPECT_GT(sparkFrames, 30);
  EXPECT_GT(darkBrokenFrames, frames / 2) << "the broken lamp is mostly out";
}

TEST_F(ShippedScene, TheFlashlightsDustGetsItsNoise) {
  open("Level_1");
  // Includes inactive objects, since the torch carrying the dust is still off at this point.
  auto* noise = world.findComponent<SimpleNoise3DGenerator>(true);
  ASSERT_NE(noise, nullptr);
  world.advance(17, 30);  // the player's camera wakes after the opening
  // The flashlight is switched on from its HUD button once the player has found it.
  world.findComponent<ControladorLinternas>()->BotonLinteraNormal();
  world.advance(0.1, 30);
  ASSERT_NE(noise->textura3D, nullptr);
  ASSERT_NE(noise->materialObjetivo, nullptr);
  EXPECT_EQ(noise->materialObjetivo->getTexture3D(VolumeProperty::Noise3D), noise->textura3D);
  auto* beam = noise->getComponent<MeshRenderer>();
  ASSERT_NE(beam, nullptr);
  // The beam must draw with the very material that received the noise; an equal copy would not
  // show it.
  EXPECT_EQ(beam->sharedMaterial(), noise->materialObjetivo.get());
}

TEST_F(ShippedScene, TheClosingSceneDarkensAndShowsItsLastTextAtFourteenSeconds) {
  open("End");
  Text* last = at<Text>("Darkening/TextoFinal");
  Image* panel = at<Image>("Darkening/PanelOscuro");
  ASSERT_TRUE(last && panel);
  EXPECT_FALSE(last->object().activeSelf());
  world.advance(5, 60);
  EXPECT_EQ(panel->color.a, 0);
  while (!last->object().activeSelf() && world.time().time() < 20) world.step(1 / 60.0);
  // The wait above gives up at 20 seconds, so a text that never appears fails here instead of
  // looping forever.
  EXPECT_NEAR(world.time().time(), 14, 0.15);
  EXPECT_EQ(panel->color.a, 1);
}

// At rest the torch's beam falls where the player looks: the crosshair sits in the beam's bright
// core wherever a wall stands, not a hand's breadth above it.
TEST_F(ShippedScene, AtRestTheFlashlightsBeamIsCentredOnTheCrosshair) {
  for (const char* scene : {"Level_1", "Lamps_Test"}) {
    SCOPED_TRACE(scene);
    open(scene);
    SceneObject* torch = world.findIncludingInactive("Flashlight");
    ASSERT_TRUE(torch && torch->transform().parent());
    const Transform& eye = *torch->transform().parent();  // the camera that carries it
    for (Transform* child : eye.children()) {
      const Light* light = child->object().getComponent<Light>();
      if (!light) continue;
      SCOPED_TRACE(child->object().name());
      for (float wall : {1.5f, 3.5f, 8.f}) {
        // Where the beam's axis meets a wall `wall` metres ahead of the eye, seen from the eye.
        const Vec3 from = eye.inverseTransformPoint(child->position());
        // The w of 0 leaves out the camera's position, as a direction must only be rotated.
        const Vec3 along = glm::normalize(Vec3(eye.worldToLocal() * Vec4(child->forward(), 0)));
        // Follows the beam until its z equals the wall's distance.
        const Vec3 spot = from + along * ((wall - from.z) / along.z);
        // The angle at the eye between the crosshair and the spot. A beam running parallel to the
        // view from 0.3 m aside would be 11.3 degrees off at 1.5 m but only 2.1 at 8 m, so the
        // near wall is the strictest for a sideways offset.
        const float offAxis = glm::degrees(std::atan2(glm::length(Vec2(spot.x, spot.y)), spot.z));
        // innerSpotAngle spans the whole bright cone, so half of it is the limit on either side of
        // the axis.
        EXPECT_LT(offAxis, light->innerSpotAngle / 2) << "a wall " << wall << " m ahead";
      }
    }
  }
}
