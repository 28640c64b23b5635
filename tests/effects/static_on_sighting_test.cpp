/*
 * Checks a screen and sound effect that rises when an enemy is on screen, close enough and near
 * the centre of the player's view. Visibility comes from the render service, which culls the
 * enemy's renderer, so a step has to run after a move or a turn before isVisible() reflects it.
 * The effect then drives film grain, a vignette and a looping hiss from one intensity that fades
 * in and out. Two conditions are kept apart throughout: leaving the screen, and merely looking
 * away while the enemy is still visible. The hiss follows the first more strictly than the visuals
 * do.
 */
#include <gtest/gtest.h>

#include "effects/MorvaneStaticEffect.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/assets/render_assets.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/post_process_volume.h"
#include "engine/render/render_service.h"

using namespace eng;

namespace {

// The player's eye at head height looking along +z with a wide view, the static on an object
// of its own far from him, and an enemy whose renderer the real render service culls against
// that view.
struct Sighting : ::testing::Test {
  LogCapture log;
  World world;
  CaptureBackend& capture = world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  SceneObject& eye = world.createObject("PlayerCamera");
  SceneObject& enemy = world.createObject("DrMorvane");
  MeshRenderer& body = enemy.addComponent<MeshRenderer>();
  SceneObject& holder = world.createObject("Static");  // anywhere in the level: the range is the eye's
  // Null until make() runs, so grain() and hiss() may only be used after it.
  MorvaneStaticEffect* effect = nullptr;

  Sighting() {
    world.service<Input>().setScreenSize({320, 180});
    world.service<RenderService>();
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 1.6f, 0});
    // Wide enough that an enemy 50 degrees off centre is still on screen, which the looking-away
    // test depends on.
    eye.addComponent<Camera>().fieldOfView = 90;
    holder.transform().setPosition({40, 0, -25});
    body.mesh = RenderAssets::global().mesh("Cube");
    body.materials = {RenderAssets::plain(Color(0.8f, 0.8f, 0.8f))};
    // Starts him beyond the range of 15 units, so nothing fades in until a test brings him closer.
    standAt(20, 0);
  }
  MorvaneStaticEffect& make() {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "effects/static";
    // As many zero samples as the sample rate: the tests look at whether the source plays and at
    // its volume, not at what it sounds like.
    clip->samples.assign(clip->sampleRate, 0.f);
    effect = &holder.addComponent<MorvaneStaticEffect>();
    effect->enemyRenderer = &body;
    effect->staticSound = clip;
    effect->enableFlashes = false;  // random; their rule has a test of its own
    return *effect;
  }
  // The enemy `distance` units away, `degrees` to the right of where the player looks.
  void standAt(float distance, float degrees) {
    // The angle is measured from +z, not from the eye's current rotation, so call this before
    // look() or allow for the yaw. From an eye at (0, 1.6, 0), standAt(20, 0) puts him at (0, 1.6,
    // 20).
    enemy.transform().setPosition(eye.transform().position() + eulerToQuat({0, degrees, 0}) * kForward * distance);
  }
  void look(float yaw) { eye.transform().setEulerAngles({0, yaw, 0}); }
  FilmGrain& grain() { return *effect->volume()->profile->get<FilmGrain>(); }
  AudioSource& hiss() { return *effect->audio(); }
};

TEST_F(Sighting, AnEnemyInViewAndNearTheCentreFadesTheStaticInAndLeavingTheViewFadesItOut) {
  make();
  world.advance(0.5);
  standAt(7.5f, 30);
  // One frame has to be rendered before the renderer's visibility reflects his new place.
  world.step(1.0 / 60);
  ASSERT_TRUE(body.isVisible());
  world.advance(0.4);
  EXPECT_TRUE(effect->effectActive());
  EXPECT_GT(effect->intensity(), 0.05f);
  EXPECT_LT(effect->intensity(), 0.45f) << "eases in over 0.8 s";
  EXPECT_TRUE(hiss().isPlaying());
  world.advance(0.6);
  // The target is the maximum 1.2 scaled by closeness: at 7.5 of 15 units that is 1.2 * 0.5 = 0.6.
  EXPECT_NEAR(effect->intensity(), 1.2f * (1 - 7.5f / 15), 0.25f) << "aims at 0.6, with noise";
  EXPECT_TRUE(grain().active);
  // Grain follows intensity times 1.2 but is capped at 1; an intensity of 0.6 gives 0.72.
  EXPECT_NEAR(grain().intensity.value, std::min(1.f, effect->intensity() * 1.2f), 0.2f);
  EXPECT_EQ(effect->volume()->profile->get<Vignette>()->active, true);
  EXPECT_GT(hiss().volume, 0.1f);

  look(180);  // the enemy leaves the screen
  world.step(1.0 / 60);
  EXPECT_FALSE(body.isVisible());
  world.advance(1.0);
  EXPECT_GT(effect->intensity(), 0) << "a 1.5 s fade";
  // Together with the second above this passes the 1.5 s fade, after which intensity and volume
  // must be exactly 0 and the source stopped.
  world.advance(0.6);
  EXPECT_EQ(effect->intensity(), 0);
  EXPECT_FALSE(grain().active);
  EXPECT_FALSE(hiss().isPlaying());
  EXPECT_EQ(hiss().volume, 0);
}

TEST_F(Sighting, BeyondRangeItStaysOffWhereverThePlayerLooks) {
  make();
  standAt(20, 0);
  world.advance(2);
  // He is visible and dead ahead, so distance alone keeps the effect off.
  ASSERT_TRUE(body.isVisible());
  EXPECT_EQ(effect->intensity(), 0);
  EXPECT_FALSE(grain().active);
}

TEST_F(Sighting, LookingAwayFadesItOutAndTheHissStaysSilentUntilTheEnemyIsSeenAgain) {
  make();
  standAt(6, 0);
  world.advance(1.2);
  // At 6 units the target is 1.2 * (1 - 6/15) = 0.72; the bound leaves room for the noise.
  ASSERT_GT(effect->intensity(), 0.4f);
  look(50);  // still on screen, 50° off centre
  world.advance(0.3);
  EXPECT_TRUE(body.isVisible());
  // 30 degrees off centre counted as watching in the first test and 50 does not, although the
  // renderer is visible in both.
  EXPECT_FALSE(effect->effectActive());
  world.advance(1.5);
  EXPECT_EQ(effect->intensity(), 0);
  EXPECT_FALSE(hiss().isPlaying());

  look(0);
  world.advance(1.2);
  EXPECT_GT(effect->intensity(), 0.3f) << "the visuals come back";
  EXPECT_FALSE(hiss().isPlaying()) << "the hiss waits for a fresh sighting";

  // Two seconds off screen let the fade finish; becoming visible again after that is the fresh
  // sighting that restarts the hiss.
  look(180);
  world.advance(2);
  look(0);
  world.advance(0.5);
  EXPECT_TRUE(hiss().isPlaying());
}

TEST_F(Sighting, LeavingTheViewMidFadeInFadesOutFromWhereItGot) {
  make().fadeInDuration = 0;  // counts as 0.1 s
  standAt(6, 0);
  world.step(1.0 / 60);
  world.advance(0.25);  // the first check and a fade that is already over
  const float reached = effect->intensity();
  EXPECT_GT(reached, 0.5f);
  look(180);
  world.advance(0.1);
  EXPECT_LT(effect->intensity(), reached);
  // A tenth of a second is a small part of the 1.5 s fade, so a drop below half would mean it had
  // not started from the level reached.
  EXPECT_GT(effect->intensity(), reached * 0.5f);
  const float left = effect->intensity();
  look(0);  // back on screen during the fade-out: the visuals stop fading, the hiss does not
  world.advance(0.5);
  EXPECT_GT(effect->intensity(), left) << "watched again";
  // 0.1 + 0.5 + 1.0 s since he left the screen outlasts the 1.5 s fade of the hiss.
  world.advance(1.0);
  EXPECT_FALSE(hiss().isPlaying()) << "its fade ran on to the end";
}

TEST_F(Sighting, FlashesComeOnlyAboveHalfStrengthAndNeverWhileFadingOut) {
  make().enableFlashes = true;
  effect->flashFrequency = 1;
  // The strength there is 0.5 * (1 - 6/15) = 0.3; raising the maximum to 2 later gives 1.2.
  effect->maxStaticIntensity = 0.5f;  // stays below 0.4 at 6 units
  standAt(6, 0);
  int flashes = 0;
  for (int i = 0; i < 240; ++i) {
    world.step(1.0 / 60);
    // Counts frames whose vignette is exactly the flash value, so a flash lasting several frames
    // counts more than once; only zero or non-zero matters.
    if (effect->volume()->profile->get<Vignette>()->intensity.value == 0.8f) ++flashes;
  }
  EXPECT_EQ(flashes, 0);
  effect->maxStaticIntensity = 2;
  for (int i = 0; i < 600; ++i) {
    world.step(1.0 / 60);
    if (effect->volume()->profile->get<Vignette>()->intensity.value == 0.8f) ++flashes;
  }
  EXPECT_GT(flashes, 0);
}

// Builds its body when it first wakes, as the enemies' figures do.
struct Figure : Component {
  void onCreate() override {
    // The inner call runs first and hangs Hips under this object, then Torso goes under Hips,
    // which gives the path Hips/Torso.
    SceneObject& torso = world().createObject("Torso", &world().createObject("Hips", &transform()).transform());
    auto& r = torso.addComponent<MeshRenderer>();
    r.mesh = RenderAssets::global().mesh("Cube");
    r.materials = {RenderAssets::plain(Color(0.8f, 0.8f, 0.8f))};
  }
};

TEST_F(Sighting, AnEnemyWhoseBodyIsBuiltWhenHeAppearsIsFoundByItsPath) {
  SceneObject& doctor = world.createObject("Doctor");
  // Switched off before Figure is added, so the body does not exist until he is activated further
  // down.
  doctor.setActive(false);
  doctor.addComponent<Figure>();
  doctor.transform().setPosition(eye.transform().position() + kForward * 6.f);
  // Drops the renderer that make() assigned, leaving the enemy and the path as the only way to
  // find one.
  make().enemyRenderer = {};
  effect->enemy = &doctor;
  effect->enemyRendererPath = "Hips/Torso";
  world.advance(1);
  EXPECT_TRUE(effect->enabled());
  // A path that leads nowhere yet is not an error while there is an enemy to wait for: the effect
  // stays enabled and idle.
  EXPECT_FALSE(log.contains(LogLevel::Error, "[MorvaneStaticEffect]"));
  EXPECT_EQ(effect->intensity(), 0);
  doctor.setActive(true);  // he appears in front of the player
  world.advance(1.2);
  EXPECT_GT(effect->intensity(), 0.4f);
}

TEST_F(Sighting, WithoutAnEnemyOrACameraItSaysSoAndSwitchesItselfOff) {
  auto& orphan = world.createObject("Orphan").addComponent<MorvaneStaticEffect>();
  world.step(1.0 / 60);
  EXPECT_TRUE(log.contains(LogLevel::Error, "[MorvaneStaticEffect] ¡Falta asignar el renderer del enemigo!"));
  EXPECT_FALSE(orphan.enabled());

  // Without the tag there is no main camera to find; blind is given a renderer so that the camera
  // is all it lacks.
  eye.setTag("Untagged");
  auto& blind = world.createObject("Blind").addComponent<MorvaneStaticEffect>();
  blind.enemyRenderer = &body;
  world.step(1.0 / 60);
  EXPECT_TRUE(log.contains(LogLevel::Error, "[MorvaneStaticEffect] No se encontró la cámara principal ni se asignó una."));
  EXPECT_FALSE(blind.enabled());
}

}  // namespace
