/*
 * Wakes a hunter that walks to the player, wanders when no complete path exists, jumps closer when
 * too far, and draws the player's view to its face until it screams. FollowTarget chooses between
 * teleport, chase and wander about five times a second, while onFrame tends the animation, the
 * senses and the attraction. isActive and isAwake gate both. isWandering is shared with Wander,
 * which clears it on finding a path. hunted() says whether there is a player to go for, so the
 * senses, when used, govern chase, wander and teleport alike.
 */
#include "enemies/EspectraAI.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/render/components/camera.h"
#include "engine/scene/registry.h"
#include "game/AudioPlayer.h"
#include "game/ManagerGame.h"
#include "game/SoundClips.h"
#include "world/Inventory.h"

using namespace eng;

ENG_COMPONENT(EspectraAI) {
  t.field("audioplayer", &EspectraAI::audioplayer);
  t.field("inventory", &EspectraAI::inventory);
  t.field("managergame", &EspectraAI::managergame);
  t.field("attractionDistance", &EspectraAI::attractionDistance);
  t.field("attractionRotationSpeed", &EspectraAI::attractionRotationSpeed);
  t.field("playerCamera", &EspectraAI::playerCamera);
  t.field("cameraAttractionSpeed", &EspectraAI::cameraAttractionSpeed);
  t.field("faceHeightOffset", &EspectraAI::faceHeightOffset);
  t.field("timeToScreamer", &EspectraAI::timeToScreamer);
  t.field("animationBlendTime", &EspectraAI::animationBlendTime);
  t.field("target", &EspectraAI::target);
  t.field("idleAnimation", &EspectraAI::idleAnimation);
  t.field("walkAnimation", &EspectraAI::walkAnimation);
  t.field("wakeUpAnimation", &EspectraAI::wakeUpAnimation);
  t.field("isActive", &EspectraAI::isActive);
  t.field("wanderRadius", &EspectraAI::wanderRadius);
  t.field("wanderTimerMin", &EspectraAI::wanderTimerMin);
  t.field("wanderTimerMax", &EspectraAI::wanderTimerMax);
  t.field("maxPathRetries", &EspectraAI::maxPathRetries);
  t.field("moveSpeed", &EspectraAI::moveSpeed);
  t.field("chaseSpeed", &EspectraAI::chaseSpeed);
  t.field("teleportDistance", &EspectraAI::teleportDistance);
  t.field("teleportToDistance", &EspectraAI::teleportToDistance);
  t.field("teleportCooldown", &EspectraAI::teleportCooldown);
  t.field("sentidos", &EspectraAI::sentidos);
  t.op("SetActive", &EspectraAI::SetActive);
  t.op("WakeUp", &EspectraAI::WakeUp);
  t.op("Screamer", &EspectraAI::Screamer);
  t.op("PlayIdleAnimation", &EspectraAI::PlayIdleAnimation);
  t.op("PlayWalkAnimation", &EspectraAI::PlayWalkAnimation);
}

void EspectraAI::onEnable() { startRoutine(WakeUpSequence(), "WakeUpSequence"); }

void EspectraAI::onStart() {
  navAgent = getComponent<NavMeshAgent>();
  animator = getComponent<Animator>();
  clipAnimation_ = getComponent<Animation>();
  if (navAgent) navAgent->speed = moveSpeed;
  if (!playerCamera)
    if (Camera* main = Camera::main(world())) playerCamera = &main->object();
  if (!playerCamera) log::warning("EspectraAI: no se encontró la cámara principal; asígnala a mano en playerCamera.");
  if (!target)
    if (SceneObject* p = world().findWithTag("Player")) target = p;
  // Applies the configured flag to the agent, so it has to follow the component lookups above.
  SetActive(isActive);
}

// Clearing isActive also makes FollowTarget and Wander end at their next loop check and onFrame
// return early.
void EspectraAI::SetActive(bool active) {
  isActive = active;
  if (navAgent) {
    navAgent->setEnabled(active);
    if (active) navAgent->speed = moveSpeed;
  }
  if (!active && animator) PlayIdleAnimation();
}

Routine EspectraAI::WakeUpSequence() {
  co_await Seconds(2);
  WakeUp();
}

// The Animator is preferred over the clip animation. Without a clip nothing is played, but the
// activation still follows.
void EspectraAI::WakeUp() {
  log::info("Ejecutando animación de despertar");
  if (wakeUpAnimation) {
    if (animator) animator->play(wakeUpAnimation->name());
    else if (clipAnimation_) clipAnimation_->play(wakeUpAnimation->name());
  }
  startRoutine(ActivateAfterWakeUp(), "ActivateAfterWakeUp");
}

Routine EspectraAI::ActivateAfterWakeUp() {
  // Waits out the wake-up clip, or 1.5 seconds when there is none.
  co_await Seconds(wakeUpAnimation ? wakeUpAnimation->length() : 1.5f);
  log::info("Terminó animación de despertar, activando enemigo");
  isActive = true;
  isAwake = true;
  if (navAgent) navAgent->setEnabled(true);
  ForceWalkAnimation();
  // Started last: FollowTarget tests isActive and isAwake on entry and would end at once if they
  // were not yet set.
  follow_.start(FollowTarget(), "FollowTarget");
}

// Needs a target; the callers check for one first, as they do for hunted().
float EspectraAI::distanceToPlayer() const { return glm::distance(transform().position(), target->transform().position()); }

// Without senses the answer is the player's live position. With them it is nothing while the
// hunter is unaware, the live position while it sees him, and the last known position once it has
// lost sight of him.
std::optional<Vec3> EspectraAI::hunted() const {
  if (!sentidos.usar) return target->transform().position();
  if (!sentidos.consciente) return std::nullopt;
  return sentidos.viendo ? target->transform().position() : sentidos.ultimaPosicion;
}

// A partial path does not count, nor does having nobody to hunt. path_ is only working storage
// here, and Wander writes to it too.
bool EspectraAI::pathToPlayerIsComplete() {
  const auto to = hunted();
  Navigation& nav = world().service<Navigation>();
  return to && nav.calculatePath(transform().position(), *to, path_) == NavPathStatus::Complete;
}

Routine EspectraAI::FollowTarget() {
  while (isActive && isAwake) {
    if (!target) {
      // Logged once, though the loop comes back here five times a second. The loop goes on, so a
      // target set later is picked up.
      if (!noTargetReported_) log::error("EspectraAI en " + object().path() + ": no hay jugador (etiqueta \"Player\"); el espectro se queda quieto.");
      noTargetReported_ = true;
    } else if (navAgent && navAgent->isActiveAndEnabled() && !navAgent->isOnNavMesh()) {
      if (!offMeshReported_) log::error("EspectraAI en " + object().path() + ": está fuera de la malla de navegación; el espectro se queda quieto.");
      offMeshReported_ = true;
    } else if (navAgent && navAgent->isActiveAndEnabled()) {
      const float d = distanceToPlayer();
      // Tried before the path, so a distant player is jumped to even when he could be walked to.
      // TeleportToPlayer keeps canTeleport false through its cooldown, which holds back this test
      // and the same one in onFrame.
      if (d > teleportDistance && canTeleport && hunted()) {
        startRoutine(TeleportToPlayer(), "TeleportToPlayer");
      } else if (pathToPlayerIsComplete()) {
        // hunted() surely holds a value here: pathToPlayerIsComplete has just required one, and
        // nothing has been awaited since.
        navAgent->setDestination(*hunted());
        const bool wasWandering = isWandering;
        isWandering = false;
        // Otherwise Wander could go on setting destinations of its own against the chase.
        wander_.stop();
        // The faster speed is for the last stretch: at 12 units it moves at moveSpeed, at 9 at
        // chaseSpeed. The distance is to the player himself, even when the destination is where he
        // was last seen.
        navAgent->speed = d < 10 ? chaseSpeed : moveSpeed;
        if (wasWandering || !isPlayingWalkAnimation) ForceWalkAnimation();
      } else if (!isWandering) {
        log::info("No se encontró ruta hacia el jugador, iniciando vagabundeo");
        isWandering = true;
        if (!isPlayingIdleAnimation) PlayIdleAnimation();
        wander_.start(Wander(), "Wander");
      }
    }
    // Reached from each branch, so the loop yields even when there is nothing to do.
    co_await Seconds(0.2);
  }
}

void EspectraAI::onFrame() {
  if (!isActive || !isAwake || !navAgent || !navAgent->isActiveAndEnabled() || !target || !navAgent->isOnNavMesh()) return;
  if (!isWandering) {
    if (glm::length(navAgent->velocity()) > 0.1f && !isPlayingWalkAnimation) ForceWalkAnimation();
  } else if (!isPlayingIdleAnimation) {
    PlayIdleAnimation();
  }
  // Comes before alcanzaAlJugador and hunted() read sentidos, so that they work with this frame's
  // perception.
  if (sentidos.usar) sentidos.percibir(*this, *target);
  const float d = distanceToPlayer();
  if (d <= attractionDistance && sentidos.alcanzaAlJugador(world())) AttractionEffect();
  else ResetAttractionState();
  if (canTeleport && d > teleportDistance && hunted()) startRoutine(TeleportToPlayer(), "TeleportToPlayer");
}

// Turns the player and his camera toward the hunter, harder the closer he is, and counts the time
// he spends in range. With an attractionDistance of 4, a player at 1 is pulled with k = 0.75 and
// one at 4 not at all.
void EspectraAI::AttractionEffect() {
  if (!target) return;
  const float a = distanceToPlayer();
  if (a > attractionDistance) {
    ResetAttractionState();
    return;
  }
  const float k = 1 - a / attractionDistance;
  const float dt = world().time().delta();
  Transform& player = target->transform();
  Vec3 h = transform().position() - player.position();
  // The body turns only about the vertical; the camera below takes the pitch toward the face.
  h.y = 0;
  if (glm::length(h) > 0.01f)
    player.setRotation(glm::slerp(player.rotation(), lookRotation(h), clamp01(k * attractionRotationSpeed * dt)));
  if (playerCamera) {
    Transform& eye = playerCamera->transform();
    const Vec3 face = transform().position() + kUp * faceHeightOffset;
    const Vec3 toFace = face - eye.position();
    if (glm::length(toFace) > 1e-4f)
      eye.setRotation(glm::slerp(eye.rotation(), lookRotation(toFace), clamp01(k * cameraAttractionSpeed * dt)));
  }
  // The pull above goes on after the scream; only the countdown ends.
  if (hasScreamed) return;
  attractionTimer += dt;
  // The timer also runs while the hunter wanders, but the scream waits until it no longer does.
  if (attractionTimer >= timeToScreamer && a <= attractionDistance && !isWandering) {
    Screamer();
    hasScreamed = true;
  }
}

void EspectraAI::ResetAttractionState() {
  attractionTimer = 0;
  // Leaving the range clears the timer, but a new scream needs a wider retreat: with a distance of
  // 4, beyond 6. A player hovering at the edge therefore does not set it off repeatedly.
  if (target && distanceToPlayer() > attractionDistance * 1.5f) hasScreamed = false;
}

void EspectraAI::Screamer() {
  log::info("¡SCREAMER ACTIVADO!");
  if (audioplayer) {
    if (AudioSource* source = audioplayer->audioSource()) source->Stop();
    audioplayer->PlayAudioByIndex(sfx::Screamer);
  }
  // The dead flag lets GameOver start only once, and not for a player who has already died.
  if (inventory && !inventory->dead) {
    inventory->dead = true;
    if (managergame) managergame->startRoutine(managergame->GameOver(1), "GameOver");
  }
}

Routine EspectraAI::TeleportToPlayer() {
  log::info("Teletransportándose hacia el jugador");
  canTeleport = false;
  const bool agentWasEnabled = navAgent && navAgent->enabled();
  // The agent is off while the position is set by hand, so that it does not steer against the
  // jump. Afterwards it gets back the state it had.
  if (navAgent) navAgent->setEnabled(false);
  if (target) {
    const Vec3 player = target->transform().position();
    const Vec3 away = transform().position() - player;
    // Two positions that coincide have no direction, and normalizing a zero vector would give NaN.
    const Vec3 u = glm::length(away) > 1e-4f ? glm::normalize(away) : Vec3(0);
    // Lands on the side the hunter came from: with the player at x = 0, the hunter at x = 30 and a
    // teleportToDistance of 6, that is x = 6. The point then moves onto the mesh if there is any
    // within 5 units, and otherwise stays as computed.
    Vec3 to = player + u * teleportToDistance;
    if (auto onMesh = world().service<Navigation>().samplePosition(to, 5)) to = *onMesh;
    transform().setPosition(to);
  }
  if (navAgent) navAgent->setEnabled(agentWasEnabled);
  co_await Seconds(teleportCooldown);
  canTeleport = true;
}

// Each round walks to a random point, pauses there, then looks for a path to the player before
// picking another point.
Routine EspectraAI::Wander() {
  Navigation& nav = world().service<Navigation>();
  while (isWandering && isActive && isAwake) {
    if (navAgent) navAgent->speed = moveSpeed;
    if (!isPlayingIdleAnimation) PlayIdleAnimation();
    const Vec3 candidate = transform().position() + Random::global().insideUnitSphere() * wanderRadius;
    const auto point = nav.samplePosition(candidate, wanderRadius);
    if (!point || !navAgent) {
      // This wait is what lets a round that found no point yield; without it the loop would spin
      // within a single frame.
      co_await Seconds(1);
      continue;
    }
    navAgent->setDestination(*point);
    log::info("Vagabundeando hacia: (" + log::fixed(point->x, 2) + ", " + log::fixed(point->y, 2) + ", " +
              log::fixed(point->z, 2) + ")");
    // The remaining distance says nothing until the path is computed, so a pending path counts as
    // not yet arrived.
    while (navAgent->pathPending() || navAgent->remainingDistance() > navAgent->stoppingDistance) {
      co_await Seconds(0.1);
      // The chase may have cleared the flag during the wait, and the destination is then no longer
      // this routine's.
      if (!isWandering) break;
    }
    if (isWandering) {
      log::info("Esperando en punto de vagabundeo con animación Idle");
      co_await Seconds(Random::global().range(wanderTimerMin, wanderTimerMax));
    }
    // Tries again every half second, so 4 retries take up to 2 seconds. A complete path clears
    // isWandering, which also ends the outer loop.
    for (int attempt = 0; attempt < maxPathRetries && target; ++attempt) {
      const auto to = hunted();
      const NavPathStatus status = to ? nav.calculatePath(transform().position(), *to, path_) : NavPathStatus::Invalid;
      if (status == NavPathStatus::Complete) {
        isWandering = false;
        navAgent->setDestination(*to);
        log::info("Se encontró ruta hacia el jugador durante vagabundeo");
        ForceWalkAnimation();
        break;
      }
      co_await Seconds(0.5);
      // A partial path ends the retries early and sends the hunter to a new point, from which the
      // way may be open.
      if (status == NavPathStatus::Partial) break;
    }
  }
}

// A clip that is not set leaves the current animation running, though the callers still switch
// their flags.
void EspectraAI::crossFadeTo(const std::shared_ptr<AnimationClip>& clip) {
  if (!clip) return;
  if (animator) animator->crossFade(clip->name(), animationBlendTime);
  else if (clipAnimation_) clipAnimation_->crossFade(clip->name(), animationBlendTime);
}

void EspectraAI::ForceWalkAnimation() {
  // FollowTarget and onFrame both ask for the walk repeatedly; without this check each request
  // would begin the blend again. The two flags exclude each other, so setting one clears the
  // other.
  if (isPlayingWalkAnimation) return;
  log::info("Aplicando animación de caminar con transición suave");
  crossFadeTo(walkAnimation);
  isPlayingWalkAnimation = true;
  isPlayingIdleAnimation = false;
}

void EspectraAI::PlayIdleAnimation() {
  if (isPlayingIdleAnimation) return;
  log::info("Reproduciendo animación Idle con transición suave");
  crossFadeTo(idleAnimation);
  isPlayingIdleAnimation = true;
  isPlayingWalkAnimation = false;
}

// Unlike ForceWalkAnimation, refuses while the hunter is inactive or has nothing to animate it.
void EspectraAI::PlayWalkAnimation() {
  if ((animator || clipAnimation_) && isActive) ForceWalkAnimation();
}
