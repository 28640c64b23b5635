#pragma once
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/routine_scope.h"
#include "engine/nav/nav_mesh.h"
#include "enemies/Sentidos.h"

namespace eng {
class Animation;
class AnimationClip;
class Animator;
class NavMeshAgent;
}  // namespace eng
class AudioPlayer;
class Inventory;
class ManagerGame;

// The specter: it wakes a little after it appears, then follows the player over the navigation
// mesh, wanders while no complete path leads to him and jumps close to him when it falls too
// far behind. Near it the player's body and eyes are drawn toward its face; staying near it
// for `timeToScreamer` seconds while it follows sets off its scream and the game over.
class EspectraAI : public eng::Component {
 public:
  // Tunable.
  eng::Ref<AudioPlayer> audioplayer;
  eng::Ref<Inventory> inventory;
  eng::Ref<ManagerGame> managergame;
  float attractionDistance = 15;
  float attractionRotationSpeed = 2;
  eng::Ref<eng::SceneObject> playerCamera;  // the main camera when unset
  float cameraAttractionSpeed = 2;
  float faceHeightOffset = 1.7f;
  float timeToScreamer = 4;
  float animationBlendTime = 0.5f;
  eng::Ref<eng::SceneObject> target;  // the player; found by the tag "Player" when unset
  std::shared_ptr<eng::AnimationClip> idleAnimation;
  std::shared_ptr<eng::AnimationClip> walkAnimation;
  std::shared_ptr<eng::AnimationClip> wakeUpAnimation;
  bool isActive = false;
  float wanderRadius = 10;
  float wanderTimerMin = 3;
  float wanderTimerMax = 7;
  int maxPathRetries = 5;
  float moveSpeed = 3.5f;
  float chaseSpeed = 5;
  float teleportDistance = 20;
  float teleportToDistance = 7;
  float teleportCooldown = 5;
  // Beyond its own ways, off by default: it follows what it perceives (see Sentidos), and its
  // pull and its scream, which go by distance, spare a player who hid unseen.
  Sentidos sentidos;

  void SetActive(bool active);
  void WakeUp();
  void Screamer();
  void PlayIdleAnimation();
  void PlayWalkAnimation();

  // What a player or a test can see of it.
  bool awake() const { return isAwake; }
  bool wandering() const { return isWandering; }
  bool mayTeleport() const { return canTeleport; }
  float screamerTimer() const { return attractionTimer; }
  bool screamed() const { return hasScreamed; }

 protected:
  void onEnable() override;
  void onStart() override;
  void onFrame() override;

 private:
  void AttractionEffect();
  void ResetAttractionState();
  void ForceWalkAnimation();
  void crossFadeTo(const std::shared_ptr<eng::AnimationClip>& clip);
  bool pathToPlayerIsComplete();
  float distanceToPlayer() const;
  // Where it follows: the player, or where it last perceived him; nothing once lost.
  std::optional<eng::Vec3> hunted() const;
  eng::Routine WakeUpSequence();
  eng::Routine ActivateAfterWakeUp();
  eng::Routine FollowTarget();
  eng::Routine TeleportToPlayer();
  eng::Routine Wander();

  eng::Ref<eng::NavMeshAgent> navAgent;
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::Animation> clipAnimation_;
  float attractionTimer = 0;
  bool hasScreamed = false;
  bool isPlayingWalkAnimation = false;
  bool isPlayingIdleAnimation = false;
  bool isAwake = false;
  bool isWandering = false;
  bool canTeleport = true;
  bool offMeshReported_ = false;
  bool noTargetReported_ = false;

  // Wandering is a state of its own: its waits end when the specter follows again, so a
  // later switch back to wandering never finds an old wander still running beside the new one.
  eng::RoutineSlot wander_{*this};
  eng::RoutineSlot follow_{*this};
  eng::NavPath path_;  // reused by every path test, so that following costs no allocation
};
