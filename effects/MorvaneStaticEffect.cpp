/*
 * Covers the player's view with static and plays a hiss while the enemy is on screen, near and
 * looked at. A detector on the enemy's renderer reports when it enters and leaves the view; a
 * timed check then tests distance and angle and starts the fades. Everything meets in
 * currentIntensity: a fade or, when none runs, UpdateIntensity moves it, ApplyEffects turns it
 * into post-processing values and UpdateAudio into volume. isFadingOut marks the fade after the
 * enemy has left the view, during which the check and the audio update hold back.
 */
#include "effects/MorvaneStaticEffect.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/over.h"
#include "engine/core/perlin.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/post_process_volume.h"
#include "engine/scene/registry.h"
#include "game/Flashing.h"

using namespace eng;

ENG_COMPONENT(MorvaneStaticEffect) {
  t.field("enemyRenderer", &MorvaneStaticEffect::enemyRenderer);
  t.field("enemy", &MorvaneStaticEffect::enemy);
  t.field("enemyRendererPath", &MorvaneStaticEffect::enemyRendererPath);
  t.field("playerCamera", &MorvaneStaticEffect::playerCamera);
  t.field("staticSound", &MorvaneStaticEffect::staticSound);
  t.field("customPostProcessingProfile", &MorvaneStaticEffect::customPostProcessingProfile);
  t.field("maxStaticIntensity", &MorvaneStaticEffect::maxStaticIntensity);
  t.field("distanceThreshold", &MorvaneStaticEffect::distanceThreshold);
  t.field("angleThreshold", &MorvaneStaticEffect::angleThreshold);
  t.field("enableStaticGrain", &MorvaneStaticEffect::enableStaticGrain);
  t.field("enableDesaturation", &MorvaneStaticEffect::enableDesaturation);
  t.field("enableChromaticAberration", &MorvaneStaticEffect::enableChromaticAberration);
  t.field("enableLensDistortion", &MorvaneStaticEffect::enableLensDistortion);
  t.field("enableVignette", &MorvaneStaticEffect::enableVignette);
  t.field("enableScanlines", &MorvaneStaticEffect::enableScanlines);
  t.field("enableFlashes", &MorvaneStaticEffect::enableFlashes);
  t.field("grainType", &MorvaneStaticEffect::grainType);
  t.field("staticSpeed", &MorvaneStaticEffect::staticSpeed);
  t.field("staticDensity", &MorvaneStaticEffect::staticDensity);
  t.field("staticResponse", &MorvaneStaticEffect::staticResponse);
  t.field("staticVolume", &MorvaneStaticEffect::staticVolume);
  t.field("useRandomStaticPitches", &MorvaneStaticEffect::useRandomStaticPitches);
  t.field("minPitch", &MorvaneStaticEffect::minPitch);
  t.field("maxPitch", &MorvaneStaticEffect::maxPitch);
  t.field("aberrationIntensity", &MorvaneStaticEffect::aberrationIntensity);
  t.field("distortionIntensity", &MorvaneStaticEffect::distortionIntensity);
  t.field("desaturationAmount", &MorvaneStaticEffect::desaturationAmount);
  t.field("scanlineIntensity", &MorvaneStaticEffect::scanlineIntensity);
  t.field("vignetteIntensity", &MorvaneStaticEffect::vignetteIntensity);
  t.field("flashFrequency", &MorvaneStaticEffect::flashFrequency);
  t.field("checkFrequency", &MorvaneStaticEffect::checkFrequency);
  t.field("fadeOutDuration", &MorvaneStaticEffect::fadeOutDuration);
  t.field("fadeInDuration", &MorvaneStaticEffect::fadeInDuration);
}

namespace {
constexpr const char* kTag = "[MorvaneStaticEffect] ";
}

// ---- the detector -------------------------------------------------------------------------

void VisibilityDetector::Initialize(MorvaneStaticEffect* controller) {
  // Hooks the detector into the renderer on its own object; without a renderer it stays silent.
  effectController = controller;
  renderer_ = getComponent<MeshRenderer>();
  if (!renderer_) return;
  // The callback lives in the renderer and may be called after the detector is gone, so it holds a
  // reference it can test instead of a bare this. An earlier listener is moved into the new
  // callback and is called first, whether or not the detector still exists.
  Ref<VisibilityDetector> self(this);
  // Whoever listened before keeps hearing.
  renderer_->onVisibilityChanged = [self, before = std::move(renderer_->onVisibilityChanged)](bool visible) {
    if (before) before(visible);
    if (!self || !self->effectController) return;
    if (visible) self->effectController->OnEnemyBecameVisible();
    else self->effectController->OnEnemyBecameInvisible();
  };
}

// ---- the effect ---------------------------------------------------------------------------

float MorvaneStaticEffect::gameTime() const { return static_cast<float>(world().time().time()); }
float MorvaneStaticEffect::delta() const { return world().time().delta(); }

// The order matters: linking the enemy comes last because it can report a sighting at once, and
// that starts the check, which needs the wait, the camera, the audio source and the overrides to
// be ready.
void MorvaneStaticEffect::onStart() {
  // Despite its name, checkFrequency is the number of seconds between two checks. The wait is
  // built once here and reused by VisibilityCheck.
  checkWait_ = Seconds(checkFrequency);
  AudioSource* source = getComponent<AudioSource>();
  if (!source) source = &object().addComponent<AudioSource>();
  source->clip = staticSound;
  source->loop = true;
  source->playOnAwake = false;
  // Starts silent; UpdateAudio raises the volume along with the intensity.
  source->volume = 0;
  source->spatialBlend = 0;
  audioSource_ = source;

  // Either one will do: with just the enemy set, its renderer is looked up below and, if not found
  // yet, again in onFrame.
  if (!enemyRenderer && !enemy) {
    log::error(std::string(kTag) + "¡Falta asignar el renderer del enemigo!");
    setEnabled(false);
    return;
  }
  if (!playerCamera) playerCamera = Camera::main(world());
  if (!playerCamera) {
    log::error(std::string(kTag) + "No se encontró la cámara principal ni se asignó una.");
    setEnabled(false);
    return;
  }
  if (!staticSound && enableStaticGrain)
    log::warning(std::string(kTag) + "No se ha asignado un sonido de estática. El efecto de audio no funcionará.");

  if (!SetupPostProcessing()) return;
  if (enemyRenderer) LinkEnemy();
  else FindEnemyRenderer();
}

void MorvaneStaticEffect::FindEnemyRenderer() {
  if (!enemy) return;
  // An empty path means the enemy object itself. A path that leads nowhere gives null and leaves
  // enemyRenderer unset, so onFrame tries again on the next frame.
  const Transform* at = enemyRendererPath.empty() ? &enemy->transform() : enemy->transform().find(enemyRendererPath);
  if (MeshRenderer* r = at ? at->object().getComponent<MeshRenderer>() : nullptr) {
    enemyRenderer = r;
    LinkEnemy();
  }
}

// Prepares the overrides the other methods write to. Just the effects enabled at this point get
// one, so ApplyEffects tests the pointer as well as the switch. They are added inactive, which
// keeps the screen clean until the intensity rises.
bool MorvaneStaticEffect::SetupPostProcessing() {
  PostProcessVolume* v = getComponent<PostProcessVolume>();
  if (!v) {
    v = &object().addComponent<PostProcessVolume>();
    v->isGlobal = true;
    v->priority = 1;
  }
  volume_ = v;
  // A custom profile takes precedence over one already on the volume; a new one is made when there
  // is neither.
  if (customPostProcessingProfile) v->profile = customPostProcessingProfile;
  else if (!v->profile) v->profile = std::make_shared<PostProfile>("StaticProfile");
  profile_ = v->profile;
  if (!profile_) {
    log::error(std::string(kTag) + "No hay un perfil de volumen disponible.");
    return false;
  }
  if (enableStaticGrain) {
    filmGrain_ = &profile_->add<FilmGrain>();
    filmGrain_->active = false;
    filmGrain_->type.override(grainType);
    filmGrain_->response.override(staticResponse);
  }
  // Desaturation and scanlines share this override, so either of them is reason enough to add it.
  if (enableDesaturation || enableScanlines) {
    colorAdjustments_ = &profile_->add<ColorAdjustments>();
    colorAdjustments_->active = false;
  }
  if (enableVignette) {
    vignette_ = &profile_->add<Vignette>();
    vignette_->active = false;
  }
  if (enableLensDistortion) {
    lensDistortion_ = &profile_->add<LensDistortion>();
    lensDistortion_->active = false;
  }
  if (enableChromaticAberration) {
    chromaticAberration_ = &profile_->add<ChromaticAberration>();
    chromaticAberration_->active = false;
  }
  return true;
}

void MorvaneStaticEffect::LinkEnemy() {
  SceneObject& enemy = enemyRenderer->object();
  // An object that already has a detector is left alone, which keeps a repeated call from adding a
  // second one.
  if (enemy.getComponent<VisibilityDetector>()) return;
  enemy.addComponent<VisibilityDetector>().Initialize(this);
  // A renderer that is already on screen will not say so again.
  if (enemyRenderer->isVisible()) OnEnemyBecameVisible();
}

void MorvaneStaticEffect::OnEnemyBecameVisible() {
  isEnemyVisible = true;
  // Stopping the fade below keeps FadeOut from reaching its last lines, where it would clear this
  // flag, so it is cleared here. The intensity stays where the fade left it and moves on from
  // there.
  isFadingOut = false;
  fade_.stop();
  // One check routine is enough; a repeated report while it runs changes nothing more.
  if (visibilityCheck_) return;
  visibilityCheck_.start(VisibilityCheck(), "VisibilityCheck");
  if (staticSound && audioSource_ && !audioSource_->isPlaying()) audioSource_->Play();
}

void MorvaneStaticEffect::OnEnemyBecameInvisible() {
  isEnemyVisible = false;
  // Set before the fade starts: it keeps UpdateIntensity and UpdateAudio from working against the
  // fades, and stops new flashes. FadeOut clears it at its end.
  isFadingOut = true;
  visibilityCheck_.stop();
  fade_.start(FadeOut(fadeOutDuration), "FadeOut");
}

Routine MorvaneStaticEffect::VisibilityCheck() {
  // isEnemyVisible must be true before this routine starts, or it would end at once.
  while (isEnemyVisible) {
    CheckAngleAndDistance();
    co_await checkWait_;
  }
}

void MorvaneStaticEffect::CheckAngleAndDistance() {
  if (!isEnemyVisible || !enemyRenderer || !playerCamera) {
    isEffectActive = false;
    return;
  }
  // Measured from the player's eye, not from wherever the effect's object was left in the
  // level: the range is how near the player is to the enemy.
  const Transform& eye = playerCamera->transform();
  const Vec3 enemy = enemyRenderer->transform().position();
  const float d = glm::distance(eye.position(), enemy);
  if (d > distanceThreshold) {
    // Being out of range starts no fade. With the flag down, UpdateIntensity lets the intensity
    // decay once no fade is running.
    isEffectActive = false;
    return;
  }
  const Vec3 toEnemy = enemy - eye.position();
  // With the camera right at the enemy there is no direction to normalize, so the angle counts as
  // zero, which is looking straight at it.
  const float a = glm::length(toEnemy) < 1e-4f ? 0 : angleBetween(eye.forward(), glm::normalize(toEnemy));
  const bool lookedAt = a < angleThreshold;
  // Falls in a straight line with distance: with a threshold of 20 and a maximum of 1, the enemy
  // at 5 gives 0.75 and at 20 gives 0.
  const float target = maxStaticIntensity * (1 - d / distanceThreshold);

  // Fades start only when looking begins or ends. In between, the target follows the distance, and
  // UpdateIntensity picks it up once the fade-in is over.
  if (lookedAt == isEffectActive || isFadingOut) {
    if (isEffectActive) targetIntensity = target;
    return;
  }
  isEffectActive = lookedAt;
  if (lookedAt) {
    targetIntensity = target;
    fade_.start(FadeIn(currentIntensity, targetIntensity, fadeInDuration), "FadeIn");
  } else {
    // isFadingOut stays false here, so looking back before the fade ends can start a fade-in
    // straight away.
    fade_.start(FadeOut(fadeOutDuration), "FadeOut");
  }
}

Routine MorvaneStaticEffect::FadeIn(float from, float to, float duration) {
  // A duration of zero or less is replaced by a short one, so the fade still has a length to run
  // over.
  if (duration <= 0) duration = 0.1f;
  co_await Over(duration, Clock::Game, [&](float t) {
    // Squaring t makes the static creep in slowly: from 0 to 0.8, it is at 0.2 halfway.
    currentIntensity = from + (to - from) * t * t;
    if (currentIntensity > 0.01f) ApplyEffects();
  });
  currentIntensity = to;
}

Routine MorvaneStaticEffect::FadeOut(float duration) {
  if (duration <= 0) duration = 0.1f;
  // Taken once at the start, because the callback below overwrites currentIntensity as it goes.
  const float from = currentIntensity;
  startRoutine(FadeOutAudio(duration), "FadeOutAudio");
  co_await Over(duration, Clock::Game, [&](float t) {
    // Drops fast and then trails off: from 0.8, a quarter of it, 0.2, is left halfway.
    currentIntensity = from * (1 - t) * (1 - t);
    if (currentIntensity > 0.01f) ApplyEffects();
  });
  // These lines run only if the fade is allowed to finish; whoever stops it early has to see to
  // the flags.
  currentIntensity = 0;
  DisableAllEffects();
  isEffectActive = false;
  isFadingOut = false;
}

// Not held by the effect: a sighting that stops the visual fade-out lets the hiss go on
// fading, and only the next sighting starts it again.
Routine MorvaneStaticEffect::FadeOutAudio(float duration) {
  if (!audioSource_ || !audioSource_->isPlaying()) co_return;
  const float from = audioSource_->volume;
  co_await Over(duration, Clock::Game, [&](float t) {
    // The hiss falls in a straight line, unlike the picture: from 0.6 it is at 0.3 halfway. The
    // source is tested on each step because it may go away during the fade.
    if (audioSource_) audioSource_->volume = from * (1 - t);
  });
  if (!audioSource_) co_return;
  audioSource_->Stop();
  audioSource_->volume = 0;
}

void MorvaneStaticEffect::onFrame() {
  if (!enemyRenderer) FindEnemyRenderer();
  // Alternates between 0 and 1, so the noise, the pitch changes and the grain settings below are
  // handled on every second frame.
  frameSkip = frameSkip == 0 ? 1 : 0;
  // A running fade owns currentIntensity. Letting UpdateIntensity move it as well would make the
  // two pull against each other.
  if (!fade_ && !isFadingOut) UpdateIntensity();
  UpdateAudio();
  if (frameSkip == 0 && enableStaticGrain && filmGrain_) {
    // Written again so that changes to the grain settings show while the game runs.
    filmGrain_->type.override(grainType);
    filmGrain_->response.override(staticResponse);
  }
}

// Runs whenever no fade does, also once a fade-in has finished: the noise, the aim by
// distance, the decay out of range and the flashes go on while the enemy is watched.
void MorvaneStaticEffect::UpdateIntensity() {
  // The share of the remaining gap closed in one frame: about 8% at 60 frames a second. The clamp
  // stops a long frame from overshooting the goal.
  const float step = clamp01(5 * delta());
  if (isEffectActive) {
    float g = targetIntensity;
    if (frameSkip == 0) {
      const float t = gameTime();
      // For noise from 0 to 1 the factor runs from 0.7 to 1.3, so a target of 0.5 wavers between
      // 0.35 and 0.65. The frames in between aim at the plain target.
      g *= 0.7f + 0.6f * perlin(t * staticSpeed, t * staticSpeed * 0.5f);
    }
    currentIntensity += (g - currentIntensity) * step;
    if (currentIntensity > 0.01f) ApplyEffects();
    else DisableAllEffects();
  } else if (currentIntensity > 0.01f) {
    currentIntensity += (0 - currentIntensity) * step;
    if (currentIntensity <= 0.01f) {
      // Closing a share of the gap does not bring the value neatly to zero, so below 0.01 it is
      // set there and the overrides are switched off.
      currentIntensity = 0;
      DisableAllEffects();
    } else {
      ApplyEffects();
    }
  }
}

void MorvaneStaticEffect::UpdateAudio() {
  // During the fade-out after the enemy has left the view, FadeOutAudio sets the volume, and
  // writing it here would undo that.
  if (!audioSource_ || !staticSound || isFadingOut) return;
  audioSource_->volume = staticVolume * currentIntensity;
  // Checked on every second frame with a chance of one in ten, so at 60 frames a second the pitch
  // changes about three times a second.
  if (frameSkip == 0 && useRandomStaticPitches && Random::global().value() < 0.1f)
    audioSource_->pitch = Random::global().range(minPitch, maxPitch);
}

// Writes the looks from the current intensity; both fades and UpdateIntensity call it, and it may
// also set off a flash. The switches are read on each call.
void MorvaneStaticEffect::ApplyEffects() {
  const float c = currentIntensity;
  if (filmGrain_ && enableStaticGrain) {
    filmGrain_->active = true;
    filmGrain_->intensity.override(clamp01(c * staticDensity));
  }
  if (colorAdjustments_) {
    bool applied = false;
    if (enableDesaturation) {
      // Saturation is lowered by going negative: an amount of 80 at half intensity gives -40.
      colorAdjustments_->saturation.override(-(desaturationAmount * c));
      applied = true;
    }
    if (enableScanlines) {
      // With flashing reduced the flicker swings a third as far, about once a second.
      const bool reduced = flashing::reduced();
      // The sine swings contrast around 1 and exposure around 0. With scanlineIntensity at 0.5,
      // full intensity and no softening, w reaches 0.1, so contrast runs from 0.9 to 1.1 and
      // exposure from -0.05 to 0.05.
      const float w = flashing::soften(0, scanlineIntensity * c * 0.2f) * std::sin((reduced ? 6.f : 100.f) * gameTime());
      colorAdjustments_->contrast.override(1 + w);
      colorAdjustments_->postExposure.override(0.5f * w);
      applied = true;
    }
    // Follows the two switches, so turning both off at run time also turns the override off.
    colorAdjustments_->active = applied;
  }
  if (vignette_ && enableVignette) {
    vignette_->active = true;
    vignette_->intensity.override(c * vignetteIntensity);
  }
  if (lensDistortion_ && enableLensDistortion) {
    lensDistortion_->active = true;
    lensDistortion_->intensity.override(distortionIntensity * c);
  }
  if (chromaticAberration_ && enableChromaticAberration) {
    chromaticAberration_->active = true;
    chromaticAberration_->intensity.override(c * aberrationIntensity);
  }
  // Scaling by the frame time makes this a rate of five times flashFrequency a second: 0.2 gives
  // about one. The pacer comes last, so it is asked only about flashes that would otherwise
  // happen.
  if (enableFlashes && c > 0.4f && !isFadingOut && Random::global().value() < flashFrequency * delta() * 5 &&
      world().service<FlashPacer>().mayBegin())
    startRoutine(Flash(), "Flash");
}

Routine MorvaneStaticEffect::Flash() {
  if (isFadingOut) co_return;
  // Entries left from an earlier flash would otherwise be written back below for effects this one
  // did not touch.
  originalValues.clear();
  const bool grain = filmGrain_ && enableStaticGrain, vignette = vignette_ && enableVignette;
  const bool distortion = lensDistortion_ && enableLensDistortion;
  const bool aberration = chromaticAberration_ && enableChromaticAberration;
  const bool saturation = colorAdjustments_ && enableDesaturation, contrast = colorAdjustments_ && enableScanlines;
  if (grain) originalValues["grain"] = filmGrain_->intensity.value;
  if (vignette) originalValues["vignette"] = vignette_->intensity.value;
  if (distortion) originalValues["distortion"] = lensDistortion_->intensity.value;
  if (aberration) originalValues["aberration"] = chromaticAberration_->intensity.value;
  if (saturation) originalValues["saturation"] = colorAdjustments_->saturation.value;
  if (contrast) originalValues["contrast"] = colorAdjustments_->contrast.value;
  // With flashing reduced each value goes only part of the way from where it is.
  using flashing::soften;
  if (grain) filmGrain_->intensity.override(soften(filmGrain_->intensity.value, 1));
  if (vignette) vignette_->intensity.override(soften(vignette_->intensity.value, 0.8f));
  // The peak is one and a half times the tuned strength, whatever the current intensity is.
  if (distortion) lensDistortion_->intensity.override(soften(lensDistortion_->intensity.value, distortionIntensity * 1.5f));
  if (aberration) chromaticAberration_->intensity.override(soften(chromaticAberration_->intensity.value, aberrationIntensity * 1.5f));
  if (saturation) colorAdjustments_->saturation.override(soften(colorAdjustments_->saturation.value, -100));
  if (contrast) colorAdjustments_->contrast.override(soften(colorAdjustments_->contrast.value, Random::global().range(1.f, 1.5f)));
  if (audioSource_ && audioSource_->isPlaying()) {
    // Full volume for the burst, however faint the static. It is not put back below because
    // UpdateAudio sets the volume from the intensity again.
    audioSource_->volume = staticVolume;
    audioSource_->pitch = Random::global().range(0.5f, 1.5f);
  }
  co_await Seconds(Random::global().range(0.05f, 0.15f));
  // The effect may have been switched off meanwhile; what exists gets its value back.
  auto restore = [&](const char* name, bool enabled, PostParam<float>* p) {
    // An effect that was off when the flash began has no stored value and is left as it is.
    auto it = originalValues.find(name);
    if (enabled && p && it != originalValues.end()) p->override(it->second);
  };
  restore("grain", enableStaticGrain, filmGrain_ ? &filmGrain_->intensity : nullptr);
  restore("vignette", enableVignette, vignette_ ? &vignette_->intensity : nullptr);
  restore("distortion", enableLensDistortion, lensDistortion_ ? &lensDistortion_->intensity : nullptr);
  restore("aberration", enableChromaticAberration, chromaticAberration_ ? &chromaticAberration_->intensity : nullptr);
  restore("saturation", enableDesaturation, colorAdjustments_ ? &colorAdjustments_->saturation : nullptr);
  restore("contrast", enableScanlines, colorAdjustments_ ? &colorAdjustments_->contrast : nullptr);
  if (audioSource_ && audioSource_->isPlaying()) audioSource_->pitch = 1;
}

void MorvaneStaticEffect::DisableAllEffects() {
  // Clears just the active flags; the stored values stay and are overwritten by the next
  // ApplyEffects. Overrides that were not set up are skipped.
  if (filmGrain_) filmGrain_->active = false;
  if (colorAdjustments_) colorAdjustments_->active = false;
  if (vignette_) vignette_->active = false;
  if (lensDistortion_) lensDistortion_->active = false;
  if (chromaticAberration_) chromaticAberration_->active = false;
}

void MorvaneStaticEffect::onDisable() {
  // The overrides sit in the volume's profile, not in this component, so they have to be switched
  // off explicitly or the static would stay on screen.
  DisableAllEffects();
  if (audioSource_ && audioSource_->isPlaying()) audioSource_->Stop();
  visibilityCheck_.stop();
  fade_.stop();
}
