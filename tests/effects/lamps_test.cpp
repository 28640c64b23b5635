/*
 * Tests three lamp effects on one fixture lamp: a light that flickers and goes dark, a material
 * that short-circuits between colours, and a bulb whose glow follows the light. The flicker writes
 * the light's intensity and the glow sync reads it, so the last test runs both together. The
 * material effects work on copies held by the renderer, and the tests check that the shared source
 * materials stay untouched and that stopping or disabling brings the original look back. Long runs
 * with counted events stand in for exact timings, because the effects are random.
 */
#include <gtest/gtest.h>

#include "dice.h"

#include <memory>

#include "effects/EmissionSyncSafeRestore.h"
#include "effects/FlickeringLight.h"
#include "effects/MaterialShortCircuit.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"

using namespace eng;

namespace {

// A ceiling lamp: its light, and a renderer with a shade and a glowing bulb.
struct Lamp : ::testing::Test {
  LogCapture log;
  World world;
  SceneObject& lamp = world.createObject("Lamp");
  Light& light = lamp.addComponent<Light>();
  MeshRenderer& renderer = lamp.addComponent<MeshRenderer>();
  std::shared_ptr<Material> shade = std::make_shared<Material>("shade");
  std::shared_ptr<Material> bulb = std::make_shared<Material>("bulb");

  Lamp() {
    // A fixed seed keeps the random counts below repeatable from run to run.
    seedDice(7);
    light.intensity = 2;
    bulb->color = Color(0.8f, 0.1f, 0.1f, 1);  // a red lamp
    bulb->emissionColor = Color(2, 1.5f, 1, 1);
    // The order matters: the short circuit works on the first material, while the glow tests
    // address the bulb as index 1.
    renderer.materials = {shade, bulb};
  }
};

// Compares all four channels, alpha included, each to within 1e-5.
bool near(const Color& a, const Color& b) { return glm::all(glm::lessThan(glm::abs(a.vec() - b.vec()), Vec4(1e-5f))); }

// Weighted brightness of a colour, used to work out the expected glow. The bulb's (2, 1.5, 1)
// gives 0.598 + 0.8805 + 0.114 = 1.5925.
float luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

// ---- the flickering light

TEST_F(Lamp, AFlickeringLightGoesDarkAboutOnceALitSecondAtAnyFrameRate) {
  for (int fps : {10, 30, 60, 240}) {
    SCOPED_TRACE(fps);
    World w;
    Light& l = w.createObject("Lamp").addComponent<Light>();
    auto& f = l.object().addComponent<FlickeringLight>();
    w.step(1.0 / fps);
    int spells = 0, litFrames = 0;
    bool wasDark = false;
    // Ten simulated minutes at every rate, so the spell count is large enough to compare with an
    // average.
    for (int i = 0; i < 600 * fps; ++i) {
      w.step(1.0 / fps);
      if (f.isDark() && !wasDark) ++spells;
      if (!f.isDark()) ++litFrames;
      // The frame a spell ends is still dark; the light comes back on the next.
      if (!f.isDark() && !wasDark) {
        EXPECT_GE(l.intensity, f.minIntensity);
        EXPECT_LE(l.intensity, f.maxIntensity);
      } else if (!wasDark) {
        // Reached only on the first frame of a spell, where the light must already be out.
        EXPECT_EQ(l.intensity, 0);
      }
      wasDark = f.isDark();
    }
    // A chance of offChance x 5 x delta each lit frame: one spell a lit second.
    EXPECT_NEAR(spells / (static_cast<double>(litFrames) / fps), 1.0, 0.12);
  }
}

TEST_F(Lamp, ADarkSpellLastsBetweenItsShortestAndLongestTime) {
  auto& f = lamp.addComponent<FlickeringLight>();
  f.minOffTime = 0.3f;
  f.maxOffTime = 0.6f;
  world.step(1 / 240.0);
  // A negative value means no spell is being timed.
  double darkSince = -1;
  int spells = 0;
  for (int i = 0; i < 240 * 120; ++i) {
    world.step(1 / 240.0);
    const double t = world.time().time();
    if (f.isDark() && darkSince < 0) darkSince = t;
    if (!f.isDark() && darkSince >= 0) {
      ++spells;
      EXPECT_GE(t - darkSince, 0.3 - 1e-3);
      // Both ends of a spell are seen only on frame boundaries, hence the allowance of two steps
      // of 1/240 s.
      EXPECT_LE(t - darkSince, 0.6 + 2 / 240.0);
      darkSince = -1;
    }
  }
  EXPECT_GT(spells, 30);
}

TEST_F(Lamp, WithoutNoiseTheIntensityJumpsAndWithTheGameStoppedItHolds) {
  auto& f = lamp.addComponent<FlickeringLight>();
  f.useNoise = false;
  // Without dark spells, a change between the two frames can only come from the jumping intensity.
  f.offChance = 0;
  world.step(1 / 60.0);
  const float a = light.intensity;
  world.step(1 / 60.0);
  EXPECT_NE(light.intensity, a);
  world.time().setTimeScale(0);
  const float held = light.intensity;
  world.advance(2, 60);
  EXPECT_EQ(light.intensity, held);
}

TEST_F(Lamp, ResettingPutsBackTheIntensityFromBeforeTheFirstFrame) {
  auto& f = lamp.addComponent<FlickeringLight>();
  world.advance(3, 60);
  // Must give the fixture's 2 whether or not the lamp is in a dark spell at this moment.
  f.ResetLight();
  EXPECT_EQ(light.intensity, 2);
  EXPECT_FALSE(f.isDark());
}

TEST_F(Lamp, AFlickeringLightWithoutALightSaysSoAndSwitchesItselfOff) {
  auto& f = world.createObject("NoLight").addComponent<FlickeringLight>();
  world.advance(0.5, 60);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Light"));
  EXPECT_FALSE(f.enabled());
}

// ---- the short circuit

TEST_F(Lamp, AShortCircuitShowsOnlyItsColoursAndReturnsToTheMaterialsOwnColour) {
  auto& s = lamp.addComponent<MaterialShortCircuit>();
  s.useEmission = true;
  s.emissionColor = Color(1, 0.8f, 0.5f, 1);
  s.emissionIntensity = 3;
  world.step(1 / 60.0);
  // Fetched after the first step, because by then the renderer holds its own copy in place of the
  // shared shade.
  Material* own = renderer.materials.front().get();
  ASSERT_NE(own, shade.get()) << "the renderer works on its own copy";
  EXPECT_EQ(shade->color, Color(1, 1, 1, 1));
  const Color base = shade->color;  // the first material's colour was taken as the base
  EXPECT_EQ(s.baseColor, base);
  EXPECT_TRUE(own->emissive());
  int flashes = 0, blackouts = 0;
  Color last = own->color;
  for (int i = 0; i < 60 * 60; ++i) {
    world.step(1 / 60.0);
    const Color c = own->color, e = own->emissionColor;
    EXPECT_TRUE(c == base || c == s.flashColor || c == s.darkColor);
    // The glow is black, or the emission colour times 3, or the same colour times 0.2. The factor
    // scales alpha too: (1, 0.8, 0.5, 1) becomes (3, 2.4, 1.5, 3).
    EXPECT_TRUE(near(e, Color(0, 0, 0, 1)) || near(e, Color(3, 2.4f, 1.5f, 3)) || near(e, Color(0.2f, 0.16f, 0.1f, 0.2f)));
    // Counts changes into a colour, not frames spent in it, so a flash lasting several frames
    // counts once.
    if (c == s.flashColor && !(last == s.flashColor)) ++flashes;
    if (c == s.darkColor && !(last == s.darkColor)) ++blackouts;
    last = c;
  }
  EXPECT_GT(flashes, 50);
  EXPECT_GT(blackouts, 20);

  s.StopShortCircuit();
  EXPECT_EQ(own->color, base);
  EXPECT_EQ(own->emissionColor, Color(0, 0, 0, 1));
  // Two more seconds would show a routine that had survived the stop and was still changing the
  // colour.
  world.advance(2, 60);
  EXPECT_EQ(own->color, base) << "stopped for good";
  EXPECT_FALSE(s.active());
}

TEST_F(Lamp, AShortCircuitLeftWhiteTakesARedLampsRed) {
  renderer.materials = {bulb};
  auto& s = lamp.addComponent<MaterialShortCircuit>();
  world.advance(3, 60);
  s.StopShortCircuit();
  EXPECT_EQ(renderer.materials.front()->color, Color(0.8f, 0.1f, 0.1f, 1));
  EXPECT_EQ(bulb->color, Color(0.8f, 0.1f, 0.1f, 1)) << "the shared material is untouched";
}

TEST_F(Lamp, AShortCircuitStartsOnceAndCanStartAgainAfterAStopOrAfterBeingSwitchedOff) {
  auto& s = lamp.addComponent<MaterialShortCircuit>();
  s.startOnAwake = false;
  world.step(1 / 60.0);
  EXPECT_FALSE(s.active());
  s.StartShortCircuit();
  // The second start must be ignored; otherwise two routines would run and both write the same
  // material.
  s.StartShortCircuit();
  EXPECT_TRUE(s.active());
  EXPECT_EQ(world.routines().runningCount(), 1u);
  s.StopShortCircuit();
  s.StartShortCircuit();
  EXPECT_TRUE(s.active());
  s.setEnabled(false);
  s.setEnabled(true);
  s.StartShortCircuit();
  EXPECT_TRUE(s.active());
  // Still one routine, so neither the stop nor the switching off left an earlier one running.
  EXPECT_EQ(world.routines().runningCount(), 1u);
}

TEST_F(Lamp, AShortCircuitWithoutARendererSaysSoAndDoesNotStart) {
  auto& s = world.createObject("Bare").addComponent<MaterialShortCircuit>();
  world.advance(1, 60);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Renderer"));
  EXPECT_FALSE(s.active());
}

// ---- the bulb's glow

struct Glow : Lamp {
  // Null until make() is called, which lets a test change the bulb before the copy is taken from
  // it.
  EmissionSyncSafeRestore* sync = nullptr;
  // As a scene sets it up: the fields are in place before it wakes.
  void make(float reference = 2) {
    world.beginBatch();
    sync = &world.createObject("Sync", &lamp.transform()).addComponent<EmissionSyncSafeRestore>();
    sync->targetLight = &light;
    sync->targetRenderer = &renderer;
    sync->materialIndex = 1;
    sync->referenceLightIntensity = reference;
    world.endBatch();
  }
  // Looks the material up through the renderer each time, because disabling and enabling the sync
  // replaces the copy.
  Color glow() const { return renderer.materials[1]->emissionColor; }
};

TEST_F(Glow, TheGlowFactorFollowsTheLightAndIsHeldToItsRange) {
  make();
  EXPECT_TRUE(sync->initialized());
  EXPECT_EQ(renderer.materials[0], shade) << "the other materials stay as they were";
  ASSERT_NE(renderer.materials[1], bulb);
  EXPECT_TRUE(renderer.materials[1]->emissive());
  const float l = luminance(bulb->emissionColor);
  // The expected glow is the source's direction as a unit vector, times its luminance, times the
  // factor. For red at full factor that is 1.5925 x 0.7428 = 1.183, and half that at intensity 1.
  const Vec3 u = glm::normalize(Vec3(2, 1.5f, 1));
  struct Case {
    float intensity, factor;
  };
  // The factor is the intensity over the reference of 2, held to at most 1: an intensity of 6
  // would give 3 and counts as 1.
  for (const Case c : {Case{2, 1}, Case{1, 0.5f}, Case{6, 1}, Case{0, 0}}) {
    SCOPED_TRACE(c.intensity);
    light.intensity = c.intensity;
    world.step(1 / 60.0);
    EXPECT_NEAR(glow().r, l * c.factor * u.x, 1e-4);
    EXPECT_NEAR(glow().g, l * c.factor * u.y, 1e-4);
    EXPECT_NEAR(glow().b, l * c.factor * u.z, 1e-4);
    EXPECT_EQ(glow().a, 1);
  }
  EXPECT_EQ(bulb->emissionColor, Color(2, 1.5f, 1, 1)) << "the source material never changes";
}

TEST_F(Glow, AnIntensityPropertyCarriesTheFactorAndABlackSourceStaysBlack) {
  // Set before make() so the copy starts with it. Intensity 1 over the reference of 2 gives a
  // factor of 0.5, and 4 x 0.5 = 2.
  bulb->setFloat(FloatProperty::EmissionIntensity, 4);
  make();
  light.intensity = 1;
  world.step(1 / 60.0);
  EXPECT_FLOAT_EQ(renderer.materials[1]->getFloat(FloatProperty::EmissionIntensity), 2);

  sync->setEnabled(false);
  // Changed while the sync is off, so that enabling copies the new colour. Its luminance is about
  // 0.0003, so even scaled to a unit vector the glow stays within the tolerance.
  bulb->emissionColor = Color(0.001f, 0, 0, 1);
  sync->setEnabled(true);
  world.step(1 / 60.0);
  EXPECT_NEAR(glow().r, 0, 1e-3);
  EXPECT_NEAR(glow().g, 0, 1e-3);
}

TEST_F(Glow, DisablingRestoresTheSourceAndEnablingMakesAFreshCopy) {
  make();
  // A weak pointer, so the test itself does not keep the copy alive.
  std::weak_ptr<Material> first = renderer.materials[1];
  sync->setEnabled(false);
  EXPECT_TRUE(first.expired()) << "the copy is let go";
  EXPECT_EQ(renderer.materials[1], bulb);
  EXPECT_FALSE(sync->initialized());
  EXPECT_TRUE(log.contains(LogLevel::Info, "Restaurando material a valores originales"));
  sync->setEnabled(true);
  EXPECT_NE(renderer.materials[1], bulb);
  EXPECT_TRUE(renderer.materials[1]->emissive());
  // Takes down the light, the renderer and the child holding the sync together, while the copy is
  // still in use.
  world.destroyImmediate(lamp);
}

TEST_F(Glow, ABadIndexOrAMaterialWithoutEmissionIsAnErrorAndNothingGlows) {
  struct Case {
    int index;
    Shading shading;
    const char* message;
  };
  // The renderer has two materials, so 3 and -1 miss the list at either end. The last case has a
  // valid index but a shading without emission.
  for (const Case c : {Case{3, Shading::Lit, "Índice de material inválido: 3"}, Case{-1, Shading::Lit, "Índice de material inválido: -1"},
                       Case{1, Shading::Unlit, "emisión"}}) {
    SCOPED_TRACE(c.message);
    log.clear();
    bulb->shading = c.shading;
    World w;
    SceneObject& o = w.createObject("Lamp");
    auto& r = o.addComponent<MeshRenderer>();
    r.materials = {shade, bulb};
    auto& s = o.addComponent<EmissionSyncSafeRestore>();
    s.targetLight = &o.addComponent<Light>();
    s.targetRenderer = &r;
    s.materialIndex = c.index;
    s.ForceUpdate();
    EXPECT_TRUE(log.contains(LogLevel::Error, c.message));
    EXPECT_FALSE(s.initialized());
    s.setEnabled(false);
    EXPECT_EQ(r.materials[1], bulb) << "the renderer keeps or gets back its own material";
  }
}

TEST_F(Glow, ADeadBulbOfAFlickeringLampGoesDarkWithItsLight) {
  make();
  auto& f = lamp.addComponent<FlickeringLight>();
  // The chance for each lit frame becomes 1 x 5 / 60, about one in twelve, so ten seconds hold
  // plenty of dark frames.
  f.offChance = 1;
  int darkFrames = 0;
  for (int i = 0; i < 600; ++i) {
    world.step(1 / 60.0);
    const float k = std::min(light.intensity / 2, 1.f);
    // Light and glow are read after the same step, so the sync has to run after the flicker; a
    // glow one frame late would fail here.
    EXPECT_NEAR(glow().r, luminance(bulb->emissionColor) * k * glm::normalize(Vec3(2, 1.5f, 1)).x, 1e-4);
    if (f.isDark()) {
      ++darkFrames;
      EXPECT_EQ(glow().r, 0);
    }
  }
  EXPECT_GT(darkFrames, 60);
}
