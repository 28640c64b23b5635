#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class AudioSource;
class CharacterController;
struct AudioClip;
template <class R>
class RecordBuilder;
}  // namespace eng

// A footsteps loop for the ground objects of one tag.
struct SurfaceSound {
  std::string surfaceTag;
  std::shared_ptr<eng::AudioClip> footstepsLoop;
  // In a scene file: {"surfaceTag": "Wood", "footstepsLoop": "footsteps/wood"}.
  static void describe(eng::RecordBuilder<SurfaceSound>& r);
};

// On the player: one looping footsteps sound, faded in and out with walking, pitched up with
// speed, its clip following the tag of the ground underfoot. One modulated loop instead of a
// sound per step, and the ground is looked at only now and then.
class MobileOptimizedFootsteps : public eng::Component {
 public:
  // Tunable.
  std::shared_ptr<eng::AudioClip> defaultFootstepsLoop;
  std::vector<SurfaceSound> surfaceSounds;
  float volume = 0.7f;
  float minSpeedToPlay = 0.1f;  // units per second, horizontal
  float fadeInTime = 0.2f;
  float fadeOutTime = 0.2f;
  float minSpeed = 1;
  float maxSpeed = 6;
  float minPitch = 0.8f;
  float maxPitch = 1.5f;
  float surfaceCheckInterval = 0.5f;  // seconds of game time

  // For tests and the debug overlay.
  eng::AudioSource* source() const { return audioSource.get(); }
  float speed() const { return currentSpeed; }
  const std::string& surfaceTag() const { return currentSurfaceTag; }

 protected:
  void onCreate() override;
  void onFrame() override;
  void onDisable() override;

 private:
  void CheckSurface();
  std::shared_ptr<eng::AudioClip> LoopFor(const std::string& tag) const;

  eng::Ref<eng::CharacterController> characterController;
  eng::Ref<eng::AudioSource> audioSource;
  eng::Vec3 lastPosition{0};
  float currentSpeed = 0;
  float targetVolume = 0;
  float volumeVelocity = 0;
  std::string currentSurfaceTag;
  std::shared_ptr<eng::AudioClip> currentClip;
  double nextSurfaceCheckTime = 0;
};
