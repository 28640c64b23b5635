#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine_scope.h"
#include "engine/render/frame/post_profile.h"

namespace eng {
class AudioSource;
class Camera;
class MeshRenderer;
class PostProcessVolume;
struct AudioClip;
}  // namespace eng
class MorvaneStaticEffect;

// Put on the enemy's renderer by the effect: tells it when some camera starts seeing the
// renderer and when no camera sees it any more. It goes quiet once destroyed (the renderer's
// listener checks it), and listeners the renderer had before it keep hearing.
class VisibilityDetector : public eng::Component {
 public:
  void Initialize(MorvaneStaticEffect* controller);

 private:
  eng::Ref<MorvaneStaticEffect> effectController;
  eng::Ref<eng::MeshRenderer> renderer_;
};

// The screen fills with static when the player looks at an enemy: grain, drained colour, a
// fast flicker, a dark vignette, optional distortion and fringing, random flashes and a hiss
// that follows the effect. It fades in while the enemy is on screen, near the centre of the
// view and within range, and fades out when the player looks away or the enemy leaves the
// screen. Every timer runs in game time, so a paused game freezes the static too.
class MorvaneStaticEffect : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::MeshRenderer> enemyRenderer;
  // A renderer built at run time (a figure's joint) cannot be named from a scene: name its
  // enemy and the path under it instead ("Hips/Spine"); it is found once the enemy has built it.
  eng::Ref<eng::SceneObject> enemy;
  std::string enemyRendererPath;
  eng::Ref<eng::Camera> playerCamera;  // the main camera when unset
  std::shared_ptr<eng::AudioClip> staticSound;
  std::shared_ptr<eng::PostProfile> customPostProcessingProfile;
  float maxStaticIntensity = 1.2f;
  float distanceThreshold = 15;
  float angleThreshold = 45;
  bool enableStaticGrain = true;
  bool enableDesaturation = true;
  bool enableChromaticAberration = false;
  bool enableLensDistortion = false;
  bool enableVignette = true;
  bool enableScanlines = true;
  bool enableFlashes = true;
  eng::FilmGrain::Type grainType = eng::FilmGrain::Type::Medium1;
  float staticSpeed = 3;
  float staticDensity = 1.2f;
  float staticResponse = 0.8f;
  float staticVolume = 0.5f;
  bool useRandomStaticPitches = true;
  float minPitch = 0.8f;
  float maxPitch = 1.2f;
  float aberrationIntensity = 0.5f;
  float distortionIntensity = -0.3f;
  float desaturationAmount = 80;
  float scanlineIntensity = 0.7f;
  float vignetteIntensity = 0.5f;
  float flashFrequency = 0.3f;
  float checkFrequency = 0.2f;
  float fadeOutDuration = 1.5f;
  float fadeInDuration = 0.8f;

  void OnEnemyBecameVisible();
  void OnEnemyBecameInvisible();

  // What the player sees and hears of it.
  float intensity() const { return currentIntensity; }
  bool effectActive() const { return isEffectActive; }
  eng::PostProcessVolume* volume() const { return volume_.get(); }
  eng::AudioSource* audio() const { return audioSource_.get(); }

 protected:
  void onStart() override;
  void onFrame() override;
  void onDisable() override;

 private:
  bool SetupPostProcessing();
  void FindEnemyRenderer();
  void LinkEnemy();
  void CheckAngleAndDistance();
  void UpdateIntensity();
  void UpdateAudio();
  void ApplyEffects();
  void DisableAllEffects();
  eng::Routine VisibilityCheck();
  eng::Routine FadeIn(float from, float to, float duration);
  eng::Routine FadeOut(float duration);
  eng::Routine FadeOutAudio(float duration);
  eng::Routine Flash();
  float gameTime() const;
  float delta() const;

  eng::Ref<eng::PostProcessVolume> volume_;
  std::shared_ptr<eng::PostProfile> profile_;
  eng::FilmGrain* filmGrain_ = nullptr;
  eng::ColorAdjustments* colorAdjustments_ = nullptr;
  eng::Vignette* vignette_ = nullptr;
  eng::LensDistortion* lensDistortion_ = nullptr;
  eng::ChromaticAberration* chromaticAberration_ = nullptr;
  eng::Ref<eng::AudioSource> audioSource_;
  float currentIntensity = 0;
  float targetIntensity = 0;
  bool isEffectActive = false;
  bool isEnemyVisible = false;
  bool isFadingOut = false;
  // A fade and the check are jobs that restart: starting one stops the one before.
  eng::RoutineSlot visibilityCheck_{*this};
  eng::RoutineSlot fade_{*this};
  std::map<std::string, float> originalValues;
  eng::Seconds checkWait_{0.2};
  int frameSkip = 0;
};
