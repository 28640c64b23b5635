/*
 * Runs a spider as a state machine stepped once per frame: hanging, dropping, a landing pause,
 * then idling, chasing, jumping or biting. onStart gathers the components and picks the first
 * state; after that onFrame chooses the handler from a set of boolean flags. Routines set the
 * flags, starting velocities and timed waits, while the per-frame handlers move the body and, for
 * a drop or a jump, end the state on touching the ground. The handlers share one cached distance
 * and direction to the player, refreshed only on evaluation frames, so decisions in between rest
 * on slightly old values.
 */
#include "enemies/SpiderEnemyAI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "enemies/Sentidos.h"

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/registry.h"
#include "game/ManagerGame.h"
#include "world/Inventory.h"

using namespace eng;

ENG_COMPONENT(SpiderEnemyAI) {
  t.field("managerGame", &SpiderEnemyAI::managerGame);
  t.field("inventory", &SpiderEnemyAI::inventory);
  t.field("player", &SpiderEnemyAI::player);
  t.field("idleAnimation", &SpiderEnemyAI::idleAnimation);
  t.field("walkAnimation", &SpiderEnemyAI::walkAnimation);
  t.field("attackAnimation", &SpiderEnemyAI::attackAnimation);
  t.field("jumpAnimation", &SpiderEnemyAI::jumpAnimation);
  t.field("dropFromCeilingAnimation", &SpiderEnemyAI::dropFromCeilingAnimation);
  t.field("idleAnimSpeed", &SpiderEnemyAI::idleAnimSpeed);
  t.field("walkAnimSpeed", &SpiderEnemyAI::walkAnimSpeed);
  t.field("attackAnimSpeed", &SpiderEnemyAI::attackAnimSpeed);
  t.field("jumpAnimSpeed", &SpiderEnemyAI::jumpAnimSpeed);
  t.field("dropAnimSpeed", &SpiderEnemyAI::dropAnimSpeed);
  t.field("idleSound", &SpiderEnemyAI::idleSound);
  t.field("walkSound", &SpiderEnemyAI::walkSound);
  t.field("attackSound", &SpiderEnemyAI::attackSound);
  t.field("jumpSound", &SpiderEnemyAI::jumpSound);
  t.field("dropFromCeilingSound", &SpiderEnemyAI::dropFromCeilingSound);
  t.field("idleVolume", &SpiderEnemyAI::idleVolume);
  t.field("walkVolume", &SpiderEnemyAI::walkVolume);
  t.field("attackVolume", &SpiderEnemyAI::attackVolume);
  t.field("jumpVolume", &SpiderEnemyAI::jumpVolume);
  t.field("dropVolume", &SpiderEnemyAI::dropVolume);
  t.field("idleSoundInterval", &SpiderEnemyAI::idleSoundInterval);
  t.field("footstepInterval", &SpiderEnemyAI::footstepInterval);
  t.field("detectionDistance", &SpiderEnemyAI::detectionDistance);
  t.field("attackDistance", &SpiderEnemyAI::attackDistance);
  t.field("moveSpeed", &SpiderEnemyAI::moveSpeed);
  t.field("attackCooldown", &SpiderEnemyAI::attackCooldown);
  t.field("rotationSpeed", &SpiderEnemyAI::rotationSpeed);
  t.field("jumpHeight", &SpiderEnemyAI::jumpHeight);
  t.field("jumpCooldown", &SpiderEnemyAI::jumpCooldown);
  t.field("obstacleDetectionDistance", &SpiderEnemyAI::obstacleDetectionDistance);
  t.field("maxJumpableHeight", &SpiderEnemyAI::maxJumpableHeight);
  t.field("raycastHeight", &SpiderEnemyAI::raycastHeight);
  // Names are checked here because onStart turns each one into a bit of the ray's layer mask.
  t.field("obstacleLayer", &SpiderEnemyAI::obstacleLayer).check(layers::unknownNames);
  t.field("startOnCeiling", &SpiderEnemyAI::startOnCeiling);
  t.field("isModelUpsideDown", &SpiderEnemyAI::isModelUpsideDown);
  t.field("pierdeAlEscondido", &SpiderEnemyAI::pierdeAlEscondido);
  t.field("dropDetectionDistance", &SpiderEnemyAI::dropDetectionDistance);
  t.field("dropSpeed", &SpiderEnemyAI::dropSpeed);
  t.field("flipSpeed", &SpiderEnemyAI::flipSpeed);
  t.field("landingDelay", &SpiderEnemyAI::landingDelay);
  // No range is set here; onFrame treats anything below 1 as 1.
  t.field("updateFrequency", &SpiderEnemyAI::updateFrequency);
  t.field("useLowQualityAudio", &SpiderEnemyAI::useLowQualityAudio);
}

namespace {
// Gives zero for a vector too short to normalise, where a plain division would yield NaN and spoil
// the position.
Vec3 unit(const Vec3& v) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : Vec3(0);
}
// Compares the squared length, so 1e-12 here is the same 1e-6 limit that unit() uses.
bool isZero(const Vec3& v) { return glm::dot(v, v) < 1e-12f; }
// The yaw of a rotation, as an upright rotation of its own.
Quat yawOnly(const Quat& q) { return eulerToQuat({0, quatToEuler(q).y, 0}); }
}  // namespace

float SpiderEnemyAI::now() const { return static_cast<float>(world().time().time()); }
float SpiderEnemyAI::frameTime() const { return world().time().delta(); }

// The controller has to be fetched first, since the spawn check reads its radius. A missing sound
// source is added, whereas a missing controller is only reported and leaves the spider idling.
void SpiderEnemyAI::onStart() {
  controller = getComponent<CharacterController>();
  anim = getComponent<Animation>();
  AudioSource* source = getComponent<AudioSource>();
  if (!source) source = &object().addComponent<AudioSource>();
  audioSource = source;
  ConfigureAudioSource(*source);
  if (!controller) log::error("SpiderEnemyAI en " + object().path() + ": falta el CharacterController; la araña se queda quieta.");
  else if (spawnedInsideTheLevel()) {
    log::error("SpiderEnemyAI en " + object().path() + ": aparece dentro de una pared; la araña se queda quieta.");
    // Dropping the reference is what holds it still: onFrame goes no further than idling without a
    // controller, so it neither falls nor chases.
    controller = nullptr;
  }

  // The tag is searched only here, once; a player who appears later is not picked up by it.
  if (!player)
    if (SceneObject* p = world().findWithTag("Player")) player = p;
  if (!player) log::warning("SpiderEnemyAI: el jugador no está asignado. Asigna un objeto con la etiqueta \"Player\".");

  // With no names the mask stays 0, which selects no layer for the obstacle ray.
  for (const std::string& name : obstacleLayer) obstacleMask_ |= layerBit(layers::index(name));

  SetupAnimations();

  frameCounter = 0;
  // Stands for "far away" until the first evaluation frame measures the real distance, so nothing
  // triggers early with ranges below 1000.
  cachedDistanceToPlayer = 1000;
  isDropping = false;
  isOnCeiling = startOnCeiling;
  hasLanded = !startOnCeiling;
  nextIdleSoundTime = now() + idleSoundInterval;

  if (startOnCeiling && isModelUpsideDown) {
    const Vec3 e = transform().eulerAngles();
    transform().setEulerAngles({180, e.y, e.z});
  }
}

// Its body's middle inside something solid that is not another body: a spawn point put in a
// wall. Moving from there could carry it through the wall.
bool SpiderEnemyAI::spawnedInsideTheLevel() {
  // Half the radius leaves a margin, so a wall that merely touches the body does not count: a
  // radius of 0.6 probes 0.3. Its own controller and other characters are passed over.
  for (Collider* c : Physics::overlapSphere(world(), transform().position(), controller->radius * 0.5f, kAllLayers, TriggerHits::Ignore))
    if (c != controller.get() && !dynamic_cast<CharacterController*>(c)) return true;
  return false;
}

void SpiderEnemyAI::ConfigureAudioSource(AudioSource& source) {
  source.spatialBlend = 1;
  source.rolloffMode = Rolloff::Logarithmic;
  source.maxDistance = 15;
  source.priority = useLowQualityAudio ? 200 : 128;
  source.playOnAwake = false;
}

void SpiderEnemyAI::SetupAnimations() {
  if (!anim) return;
  ConfigureAnimation(idleAnimation, idleAnimSpeed, 0, true);
  ConfigureAnimation(walkAnimation, walkAnimSpeed, 0, true);
  ConfigureAnimation(attackAnimation, attackAnimSpeed, 1, false);
  ConfigureAnimation(jumpAnimation, jumpAnimSpeed, 1, false);
  if (dropFromCeilingAnimation) ConfigureAnimation(dropFromCeilingAnimation, dropAnimSpeed, 1, false);
  if (idleAnimation) anim->play(idleAnimation->name());
}

// Needs `anim`, which SetupAnimations has checked. The clip's own name becomes the key by which
// the play helpers and UpdateAnimationSpeeds find it again.
void SpiderEnemyAI::ConfigureAnimation(const std::shared_ptr<AnimationClip>& clip, float speed, int layer, bool loop) {
  if (!clip) return;
  AnimationState& state = anim->addClip(clip, clip->name());
  state.speed = speed;
  state.layer = layer;
  state.wrapMode = loop ? WrapMode::Loop : WrapMode::Once;
}

void SpiderEnemyAI::playClip(const std::shared_ptr<AnimationClip>& clip) {
  if (anim && clip) anim->play(clip->name());
}

// For callers that ask every frame, such as idling and chasing, so that a running clip is not
// started over each time.
void SpiderEnemyAI::playUnlessPlaying(const std::shared_ptr<AnimationClip>& clip) {
  if (anim && clip && !anim->isPlaying(clip->name())) anim->play(clip->name());
}

// Every sound is scaled by 0.7 on top of its own volume: attackVolume 1 plays at 0.7, idleVolume
// 0.3 at 0.21.
void SpiderEnemyAI::PlaySound(const std::shared_ptr<AudioClip>& clip, float volume) {
  if (audioSource && clip) audioSource->PlayOneShot(clip, volume * 0.7f);
}

// The due time moves on only when the sound plays, so after a chase longer than the interval it is
// heard on the first quiet frame.
void SpiderEnemyAI::MaybePlayIdleSound() {
  if (idleSound && now() >= nextIdleSoundTime && !isAttacking && !isWalking && !isJumping) {
    PlaySound(idleSound, idleVolume);
    nextIdleSoundTime = now() + idleSoundInterval;
  }
}

void SpiderEnemyAI::HandleIdleState() {
  isWalking = false;
  if (!isAttacking && !isJumping) playUnlessPlaying(idleAnimation);
  MaybePlayIdleSound();
}

// The order of the checks is the priority of the states: ceiling, drop, jump, landing pause, then
// the choice by distance. Each of the first four returns, so nothing below it runs in that state.
void SpiderEnemyAI::onFrame() {
  // With 5, the counter goes 1, 2, 3, 4, 0 and the fifth frame evaluates; with 1 every frame does.
  // The max keeps a zero from becoming a division by zero.
  frameCounter = (frameCounter + 1) % std::max(1, updateFrequency);
  evaluationFrame_ = frameCounter == 0;

  if (!player || !controller) {
    HandleIdleState();
    return;
  }

  if (evaluationFrame_) {
    cachedDirection = player->transform().position() - transform().position();
    cachedDistanceToPlayer = glm::length(cachedDirection);
    // Infinity fails every range test below, so a hidden player neither brings it down nor is
    // chased or bitten.
    if (pierdeAlEscondido && jugadorEscondido(world())) cachedDistanceToPlayer = std::numeric_limits<float>::infinity();
    if (isOnCeiling) {
      HandleCeilingBehavior();
      return;
    }
    // Flattened for the ground states only; the ceiling branch has returned with the height still
    // in. The distance was taken before this, so a player 3 ahead and 4 up counts as 5 away while
    // the direction is 3 long.
    cachedDirection.y = 0;
  } else if (isOnCeiling) {
    HandleCeilingBehavior();
    return;
  }

  if (isDropping) {
    HandleDropping();
    return;
  }
  if (isJumping) {
    HandleJumping();
    return;
  }

  // Holds it in place until RecoverFromLanding sets the flag; the slot test keeps later frames
  // from starting the pause again.
  if (!hasLanded) {
    if (!recovery_) recovery_.start(RecoverFromLanding(), "RecoverFromLanding");
    return;
  }

  // The ray is cast only while chasing and only on evaluation frames. The distance does not change
  // below, so a sighting is used up by the chase branch in this same frame.
  if (evaluationFrame_ && attackDistance < cachedDistanceToPlayer && cachedDistanceToPlayer <= detectionDistance)
    obstacleDetected = ShouldJumpOverObstacle();

  if (cachedDistanceToPlayer <= attackDistance) {
    isWalking = false;
    if (!isAttacking) {
      // The cooldown counts from the start of the last attack. With a 1 second clip at normal
      // speed the attack itself takes 1.5 seconds, so the default cooldown is already used up when
      // it ends.
      if (now() > lastAttackTime + attackCooldown) {
        startRoutine(PerformAttack(), "PerformAttack");
      } else {
        if (evaluationFrame_) LookAtPlayer();
        playUnlessPlaying(idleAnimation);
        MaybePlayIdleSound();
      }
    }
  } else if (cachedDistanceToPlayer <= detectionDistance) {
    isWalking = true;
    if (obstacleDetected) {
      obstacleDetected = false;
      startRoutine(PerformJump(), "PerformJump");
    } else {
      MoveTowardsPlayer();
      if (walkSound && now() > lastFootstepTime + footstepInterval) {
        PlaySound(walkSound, walkVolume);
        lastFootstepTime = now();
      }
    }
  } else {
    HandleIdleState();
  }

  if (evaluationFrame_) UpdateAnimationSpeeds();
}

// The distance includes the height: at the default 8, a spider 6 above the player drops when he is
// 5 to the side (about 7.8) but not at 6 (about 8.5).
void SpiderEnemyAI::HandleCeilingBehavior() {
  if (cachedDistanceToPlayer <= dropDetectionDistance) {
    startRoutine(DropFromCeiling(), "DropFromCeiling");
    return;
  }
  if (evaluationFrame_ && !isZero(cachedDirection)) {
    const Vec3 d = cachedDirection;
    // For a model that is not upside down the vertical part is mirrored; otherwise only yaw and
    // roll are kept and the pitch is forced to 180, as onStart set it.
    Quat wanted = lookRotation(isModelUpsideDown ? d : Vec3(d.x, -d.y, d.z));
    if (isModelUpsideDown) {
      const Vec3 e = quatToEuler(wanted);
      wanted = eulerToQuat({180, e.y, e.z});
    }
    // The weight is a share of the remaining turn, 0.05 at the default speed and 50 frames a
    // second; the clamp stops a long frame from overshooting.
    transform().setRotation(glm::slerp(transform().rotation(), wanted, clamp01(rotationSpeed * 0.5f * frameTime())));
  }
  playUnlessPlaying(idleAnimation);
  MaybePlayIdleSound();
}

// Only sets up the fall; HandleDropping moves the body on the following frames and decides when it
// has landed.
Routine SpiderEnemyAI::DropFromCeiling() {
  isOnCeiling = false;
  isDropping = true;
  const Vec3 u = unit(cachedDirection);
  const Quat look = isZero(u) ? transform().rotation() : lookRotation(u);
  targetRotation = isModelUpsideDown ? yawOnly(look) : look * eulerToQuat({0, 0, 180});
  dropVelocity = Vec3(0, -1, 0) * dropSpeed;
  if (dropFromCeilingAnimation) playClip(dropFromCeilingAnimation);
  else playClip(jumpAnimation);
  if (dropFromCeilingSound) PlaySound(dropFromCeilingSound, dropVolume);
  else if (jumpSound) PlaySound(jumpSound, jumpVolume);
  // Nothing follows this wait, but it is the only co_await here and so what makes the function a
  // coroutine.
  co_await NextFrame();
}

// The fall starts at dropSpeed and gains kGravity: from 10 it reaches 15 after 0.2 seconds.
// Turning and falling run side by side, and the snap on landing completes a turn that the floor
// cut short.
void SpiderEnemyAI::HandleDropping() {
  const float dt = frameTime();
  dropVelocity.y -= kGravity * dt;
  transform().setRotation(rotateTowards(transform().rotation(), targetRotation, flipSpeed * 45 * dt));
  controller->Move(dropVelocity * dt);
  if (controller->isGrounded()) {
    isDropping = false;
    hasLanded = false;
    dropVelocity = Vec3(0);
    transform().setRotation(targetRotation);
  }
}

Routine SpiderEnemyAI::RecoverFromLanding() {
  playClip(idleAnimation);
  co_await Seconds(landingDelay);
  hasLanded = true;
}

// Measures the whole bounding height of the collider hit, not how far it rises above the floor: at
// the default limit a 1 high crate is jumped and a 2 high wall is not.
bool SpiderEnemyAI::ShouldJumpOverObstacle() {
  if (now() < lastJumpTime + jumpCooldown || isAttacking) return false;
  const Vec3 origin = transform().position() + kUp * raycastHeight;
  const auto hit = Physics::raycast(world(), origin, unit(cachedDirection), obstacleDetectionDistance, obstacleMask_);
  if (!hit || !hit->collider) return false;
  return hit->collider->bounds().size().y <= maxJumpableHeight;
}

Routine SpiderEnemyAI::PerformJump() {
  isJumping = true;
  isWalking = false;
  lastJumpTime = now();
  // The speed that just reaches jumpHeight: sqrt(2 * 25 * 2) = 10 by default, which takes 0.4
  // seconds to rise and as long to fall back to the same level.
  jumpVelocity = kUp * std::sqrt(2 * kGravity * jumpHeight);
  if (jumpAnimation) {
    playClip(jumpAnimation);
    if (jumpSound) PlaySound(jumpSound, jumpVolume);
  }
  // This wait does not time the jump; HandleJumping ends it on the ground.
  co_await Seconds(0.5);
}

// The direction is still refreshed on evaluation frames, so the spider steers towards the player
// in the air.
void SpiderEnemyAI::HandleJumping() {
  const float dt = frameTime();
  jumpVelocity.y -= kGravity * dt;
  const Vec3 u = unit(cachedDirection);
  controller->Move({u.x * moveSpeed * dt, jumpVelocity.y * dt, u.z * moveSpeed * dt});
  // Requiring downward speed keeps the take-off, when it may still be touching the ground, from
  // ending the jump at once.
  if (controller->isGrounded() && jumpVelocity.y < 0) {
    // Cleared before HandleIdleState, which would not play the idle clip while a jump is on.
    isJumping = false;
    jumpVelocity = Vec3(0);
    if (cachedDistanceToPlayer <= detectionDistance) {
      isWalking = true;
      playClip(walkAnimation);
    } else {
      HandleIdleState();
    }
  }
}

void SpiderEnemyAI::MoveTowardsPlayer() {
  // A player who steps out of reach in mid-attack is not followed until the attack ends.
  if (isAttacking || isJumping) return;
  if (evaluationFrame_) LookAtPlayer();
  if (isZero(cachedDirection)) return;
  const float dt = frameTime();
  controller->Move(unit(cachedDirection) * moveSpeed * dt);
  // Off the ground it sinks at a steady 9.8, with no build-up of speed, through a second move
  // after the forward one.
  if (!controller->isGrounded()) controller->Move({0, -9.8f * dt, 0});
  playUnlessPlaying(walkAnimation);
}

void SpiderEnemyAI::LookAtPlayer() {
  if (isZero(cachedDirection)) return;
  // The step covers a single frame's time, so the turning rate depends on how often callers come
  // here: once in five frames turns a fifth as fast as every frame.
  transform().setRotation(rotateTowards(transform().rotation(), lookRotation(cachedDirection), rotationSpeed * 10 * frameTime()));
}

// While isAttacking is set no other attack, jump or step begins, so it must be cleared on both
// paths. With a clip, the bite falls 0.5 seconds in and the wait for the clip's length starts
// after that.
Routine SpiderEnemyAI::PerformAttack() {
  isAttacking = true;
  lastAttackTime = now();
  LookAtPlayer();
  if (attackAnimation) {
    playClip(attackAnimation);
    co_await Seconds(0.5);
    // The distance is read again after the wait and onFrame has kept it fresh, so a player who
    // backed off in time is spared. Without both inventory and managerGame the bite does nothing.
    if (cachedDistanceToPlayer <= attackDistance && inventory && !inventory->dead && managerGame) managerGame->Damage(10);
    if (attackSound) PlaySound(attackSound, attackVolume);
    // Playing time at the tuned speed: a 1.2 second clip at speed 2 waits 0.6. The speed must not
    // be 0.
    co_await Seconds(attackAnimation->length() / attackAnimSpeed);
  } else {
    if (attackSound) PlaySound(attackSound, attackVolume);
    co_await Seconds(1);
  }
  isAttacking = false;
}

// Reapplied on evaluation frames so that speeds tuned during play take effect; unset clips and
// those without a state are skipped.
void SpiderEnemyAI::UpdateAnimationSpeeds() {
  if (!anim) return;
  const std::pair<const std::shared_ptr<AnimationClip>*, float> speeds[] = {
      {&idleAnimation, idleAnimSpeed},
      {&walkAnimation, walkAnimSpeed},
      {&attackAnimation, attackAnimSpeed},
      {&jumpAnimation, jumpAnimSpeed},
      {&dropFromCeilingAnimation, dropAnimSpeed}};
  for (const auto& [clip, speed] : speeds)
    if (*clip)
      if (AnimationState* s = anim->state((*clip)->name())) s->speed = speed;
}
