/*
 * Plays one looping footsteps sound whose volume, pitch and clip are steered every frame by how
 * the body moves. Horizontal speed is measured from the change in position; together with ground
 * contact it sets a target volume, which the source approaches smoothly, and it also picks the
 * pitch. At intervals the ground underfoot is probed and the clip swapped when its tag calls for
 * another loop. onCreate builds the audio source on a child object, and the other methods work on
 * that source.
 */
#include "player/MobileOptimizedFootsteps.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/registry.h"

using namespace eng;

void SurfaceSound::describe(RecordBuilder<SurfaceSound>& r) {
  r.field("surfaceTag", &SurfaceSound::surfaceTag);
  r.field("footstepsLoop", &SurfaceSound::footstepsLoop);
}

ENG_COMPONENT(MobileOptimizedFootsteps) {
  t.field("defaultFootstepsLoop", &MobileOptimizedFootsteps::defaultFootstepsLoop);
  t.field("surfaceSounds", &MobileOptimizedFootsteps::surfaceSounds);
  t.field("volume", &MobileOptimizedFootsteps::volume).atLeast(0).atMost(1);
  t.field("minSpeedToPlay", &MobileOptimizedFootsteps::minSpeedToPlay);
  t.field("fadeInTime", &MobileOptimizedFootsteps::fadeInTime).atLeast(0);
  t.field("fadeOutTime", &MobileOptimizedFootsteps::fadeOutTime).atLeast(0);
  t.field("minSpeed", &MobileOptimizedFootsteps::minSpeed);
  t.field("maxSpeed", &MobileOptimizedFootsteps::maxSpeed);
  // The pitch step in onFrame divides by maxSpeed - minSpeed, but only for a speed strictly
  // between the two, so equal limits never lead to a division by zero.
  t.ordered("minSpeed", "maxSpeed");
  t.field("minPitch", &MobileOptimizedFootsteps::minPitch);
  t.field("maxPitch", &MobileOptimizedFootsteps::maxPitch);
  t.ordered("minPitch", "maxPitch");
  t.field("surfaceCheckInterval", &MobileOptimizedFootsteps::surfaceCheckInterval).atLeast(0);
}

// 3
void MobileOptimizedFootsteps::onCreate() {
  characterController = getComponent<CharacterController>();
  SceneObject& holder = world().createObject("FootstepsAudio", &transform());
  holder.transform().setLocalPosition({0, 0, 0});
  auto& source = holder.addComponent<AudioSource>();
  source.clip = defaultFootstepsLoop;
  source.loop = true;
  // Starts silent, so the first steps fade in like later ones.
  source.volume = 0;
  source.spatialBlend = 1;
  source.playOnAwake = false;
  audioSource = &source;
  currentClip = defaultFootstepsLoop;
  // Without this the first frame would measure a jump from the origin to the player as speed.
  lastPosition = transform().position();
}

// 4
void MobileOptimizedFootsteps::onFrame() {
  if (!audioSource) return;
  const float dt = world().time().delta();
  // With game time stopped there is no speed to measure, and nothing may change.
  if (dt <= 0) return;
  AudioSource& source = *audioSource;
  const bool grounded = characterController && characterController->isGrounded();

  // 4.1
  const Vec3 position = transform().position();
  // Height is ignored, so falling does not count as walking. Moving 0.1 units in 0.02 seconds is a
  // speed of 5, which at the default limits gives a pitch of 0.8 + 4 / 5 * 0.7 = 1.36.
  currentSpeed = glm::length(Vec2(position.x - lastPosition.x, position.z - lastPosition.z)) / dt;
  lastPosition = position;

  // 4.2
  targetVolume = grounded && currentSpeed > minSpeedToPlay ? volume : 0.f;

  // 4.3
  const float smoothTime = targetVolume > source.volume ? fadeInTime : fadeOutTime;
  // volumeVelocity carries the rate of change from one frame to the next and belongs to
  // smoothDamp; resetting it in mid-fade would make the volume change jerk.
  source.volume = eng::smoothDamp(source.volume, targetVolume, volumeVelocity, smoothTime, dt);

  // 4.4
  if (currentSpeed <= minSpeed) source.pitch = minPitch;
  else if (currentSpeed >= maxSpeed) source.pitch = maxPitch;
  else source.pitch = minPitch + (currentSpeed - minSpeed) / (maxSpeed - minSpeed) * (maxPitch - minPitch);

  // 4.5
  const bool playing = source.isPlaying();
  // The loop starts as soon as sound is wanted but stops only once it has faded below 0.01.
  // Walking on during a fade-out therefore just raises the volume again, without restarting the
  // clip.
  if (!playing && targetVolume > 0) source.Play();
  else if (playing && source.volume < 0.01f && targetVolume == 0) source.Stop();

  // 4.6
  if (world().time().time() >= nextSurfaceCheckTime) {
    CheckSurface();
    // The next check time starts at 0, so the first frame with running time looks at the ground at
    // once. A check made in the air also uses up its interval.
    nextSurfaceCheckTime = world().time().time() + surfaceCheckInterval;
  }
}

// 5
void MobileOptimizedFootsteps::CheckSurface() {
  // In the air the last known surface is kept.
  if (!characterController || !characterController->isGrounded()) return;
  // Takes the transform as the middle of the body. For a height of 2 the centre is 0.9 below it,
  // and the 0.2 radius then reaches 0.1 past the soles.
  const Vec3 feet = transform().position() - Vec3(0, characterController->height * 0.5f - 0.1f, 0);
  // The sphere sits inside the bottom of the body's own capsule: that one is no ground.
  Collider* ground = nullptr;
  for (Collider* c : Physics::overlapSphere(world(), feet, 0.2f, kAllLayers, TriggerHits::Ignore))
    if (c != characterController.get()) {
      ground = c;
      break;
    }
  if (!ground || ground->object().tag() == currentSurfaceTag) return;
  currentSurfaceTag = ground->object().tag();
  std::shared_ptr<AudioClip> loop = LoopFor(currentSurfaceTag);
  // Tags that share a loop, or that both fall back to the default, let it play on without a
  // restart.
  if (loop == currentClip) return;
  currentClip = loop;
  AudioSource& source = *audioSource;
  if (source.isPlaying()) {
    source.Stop();
    source.clip = loop;
    source.Play();
  } else {
    // A silent source only gets the new clip; onFrame starts it when the player walks.
    source.clip = loop;
  }
}

// An entry with a matching tag but no clip is passed over, so a later entry for that tag or the
// default is used. The first match in list order wins.
std::shared_ptr<AudioClip> MobileOptimizedFootsteps::LoopFor(const std::string& tag) const {
  for (const SurfaceSound& s : surfaceSounds)
    if (s.surfaceTag == tag && s.footstepsLoop) return s.footstepsLoop;
  return defaultFootstepsLoop;
}

// 6
void MobileOptimizedFootsteps::onDisable() {
  // The fade-out is driven by onFrame, so here the loop is cut at once.
  if (audioSource && audioSource->isPlaying()) audioSource->Stop();
}
