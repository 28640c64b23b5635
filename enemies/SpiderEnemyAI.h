#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine_scope.h"
#include "engine/core/math.h"

namespace eng {
class Animation;
class AnimationClip;
class AudioSource;
class CharacterController;
struct AudioClip;
}  // namespace eng
class Inventory;
class ManagerGame;

// A giant spider that hangs from the ceiling, drops when the player comes near, then runs at
// him on its own controller, jumps low obstacles and bites. To stay cheap it looks at the
// player only every `updateFrequency`-th frame and moves on the direction it saw then.
//
// It leaves the application's log and target frame rate alone: switching either from an enemy
// would silence every other component and override the player's own frame-rate choice.
class SpiderEnemyAI : public eng::Component {
 public:
  // Tunable.
  eng::Ref<ManagerGame> managerGame;
  eng::Ref<Inventory> inventory;
  eng::Ref<eng::SceneObject> player;  // found by the tag "Player" when unset
  std::shared_ptr<eng::AnimationClip> idleAnimation, walkAnimation, attackAnimation, jumpAnimation,
      dropFromCeilingAnimation;
  float idleAnimSpeed = 1, walkAnimSpeed = 1, attackAnimSpeed = 1, jumpAnimSpeed = 1, dropAnimSpeed = 1.5f;
  std::shared_ptr<eng::AudioClip> idleSound, walkSound, attackSound, jumpSound, dropFromCeilingSound;
  float idleVolume = 0.3f, walkVolume = 0.5f, attackVolume = 1, jumpVolume = 0.7f, dropVolume = 0.8f;
  float idleSoundInterval = 5;
  float footstepInterval = 0.5f;
  float detectionDistance = 10;
  float attackDistance = 2;
  float moveSpeed = 3;
  float attackCooldown = 1.5f;
  float rotationSpeed = 5;
  float jumpHeight = 2;
  float jumpCooldown = 1;
  float obstacleDetectionDistance = 1;
  float maxJumpableHeight = 1.5f;
  float raycastHeight = 0.5f;
  std::vector<std::string> obstacleLayer;  // layer names; none by default
  bool startOnCeiling = true;
  bool isModelUpsideDown = false;
  // Beyond its own ways, off by default: a player in a hiding place is lost to it.
  bool pierdeAlEscondido = false;
  float dropDetectionDistance = 8;
  float dropSpeed = 10;
  float flipSpeed = 10;
  float landingDelay = 0.3f;
  int updateFrequency = 5;  // 1..10
  bool useLowQualityAudio = true;

  static constexpr float kGravity = 25;

  // What a player or a test can see of it.
  bool onCeiling() const { return isOnCeiling; }
  bool dropping() const { return isDropping; }
  bool landed() const { return hasLanded; }
  bool jumping() const { return isJumping; }
  bool attacking() const { return isAttacking; }
  bool walking() const { return isWalking; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void ConfigureAudioSource(eng::AudioSource& source);
  void SetupAnimations();
  void ConfigureAnimation(const std::shared_ptr<eng::AnimationClip>& clip, float speed, int layer, bool loop);
  void HandleIdleState();
  void HandleCeilingBehavior();
  void HandleDropping();
  void HandleJumping();
  bool ShouldJumpOverObstacle();
  void LookAtPlayer();
  void MaybePlayIdleSound();
  void MoveTowardsPlayer();
  void PlaySound(const std::shared_ptr<eng::AudioClip>& clip, float volume);
  void UpdateAnimationSpeeds();
  eng::Routine DropFromCeiling();
  eng::Routine RecoverFromLanding();
  eng::Routine PerformJump();
  eng::Routine PerformAttack();

  bool spawnedInsideTheLevel();
  void playClip(const std::shared_ptr<eng::AnimationClip>& clip);
  void playUnlessPlaying(const std::shared_ptr<eng::AnimationClip>& clip);
  float now() const;
  float frameTime() const;

  eng::Ref<eng::CharacterController> controller;
  eng::Ref<eng::Animation> anim;
  eng::Ref<eng::AudioSource> audioSource;
  uint32_t obstacleMask_ = 0;

  bool isAttacking = false;
  bool isJumping = false;
  bool isWalking = false;
  bool isOnCeiling = false;
  bool isDropping = false;
  bool hasLanded = true;
  float lastAttackTime = -10;
  float lastJumpTime = -10;
  float nextIdleSoundTime = 0;
  float lastFootstepTime = 0;
  eng::Vec3 jumpVelocity{0};
  eng::Vec3 dropVelocity{0};
  int frameCounter = 0;
  float cachedDistanceToPlayer = 1000;
  eng::Vec3 cachedDirection{0};
  bool obstacleDetected = false;
  eng::Quat targetRotation{1, 0, 0, 0};
  bool evaluationFrame_ = false;
  // The landing pause is asked for every frame until it ends; one wait serves them all.
  eng::RoutineSlot recovery_{*this};
};
