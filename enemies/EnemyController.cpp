/*
 * Chooses between idling and swinging by the distance to the player. Once a swing starts, onFrame
 * only watches the clip's time to deal the damage, and it chooses again when the clip no longer
 * plays. Both onEnable and onFrame go through listo(), which finds the components on demand and
 * holds him still while something is missing.
 */
#include "enemies/EnemyController.h"

#include <iterator>

#include <fmt/format.h>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "game/ManagerGame.h"

using namespace eng;

ENG_COMPONENT(EnemyController) {
  t.field("Loiks_Atack_C", &EnemyController::Loiks_Atack_C);
  t.field("Loiks_Idle_C", &EnemyController::Loiks_Idle_C);
  t.field("myTransform", &EnemyController::myTransform);
  t.field("Jugador", &EnemyController::Jugador);
  t.field("managerGame", &EnemyController::managerGame);
  t.field("momentoDanio", &EnemyController::momentoDanio);
}

void EnemyController::onCreate() {
  myTransform = &object();
  if (!Jugador)
    if (SceneObject* p = world().findWithTag("Player")) Jugador = p;
}

bool EnemyController::listo() {
  if (!animation_) animation_ = getComponent<Animation>();
  if (!audio_) {
    AudioSource* source = getComponent<AudioSource>();
    audio_ = source ? source : &object().addComponent<AudioSource>();
  }
  // The order matters: the clip checks call through animation_, so they are reached only once it
  // is known to exist. The first thing missing is the one reported.
  const char* falta = !Jugador                        ? "no encuentra al jugador (etiqueta \"Player\")"
                      : !animation_                   ? "no tiene componente de animación"
                      : !animation_->has(kIdle)       ? "no tiene la animación \"Loiks_Idle\""
                      : !animation_->has(kAtack)      ? "no tiene la animación \"Loiks_Atack\""
                                                      : nullptr;
  // onFrame asks on each frame, so without this flag the same error would fill the log.
  if (falta && !reported_) {
    log::error("EnemyController en " + object().path() + " " + falta + "; se queda quieto.");
    reported_ = true;
  }
  return !falta;
}

void EnemyController::onEnable() {
  if (!listo()) return;
  audio_->clip = Loiks_Idle_C;
  audio_->loop = true;
  audio_->Play();
  animation_->play(kIdle);
  // A random starting phase keeps enemies enabled together from idling in step.
  const float fase = Random::global().range(0.f, 1.f);
  animation_->state(kIdle)->setNormalizedTime(fase);
  log::info("Enemigo activado con animación Idle iniciando en: " + log::num(fase));
}

void EnemyController::onFrame() {
  if (!listo() || !myTransform) return;
  const float d = glm::distance(transform().position(), Jugador->transform().position());
  const bool atacando = animation_->isPlaying(kAtack);

  if (atacando) {
    const float t = animation_->state(kAtack)->normalizedTime();
    // The reach is tested from momentoDanio to the end of the swing, not just at that instant:
    // with 0.5, a player out of reach at 0.5 who steps back in at 0.8 is still hit. danioAplicado
    // then blocks a second hit in the same swing.
    if (t >= momentoDanio && !danioAplicado && d < LineaAtaque && managerGame) {
      managerGame->Damage(10);
      fmt::memory_buffer line;  // on the stack: a swing allocates nothing
      fmt::format_to(std::back_inserter(line), "Daño aplicado en {}", t);
      log::info(std::string_view(line.data(), line.size()));
      danioAplicado = true;
    }
    if (t >= 1) danioAplicado = false;
    // He neither turns nor starts another swing while this one plays.
    return;
  }
  // With the default limits he watches from 1.7 to 2.8, both included, swings below 1.7, and
  // beyond 2.8 idles without turning.
  if (d >= LineaAtaque && d <= LineaBusqueda) {
    animation_->crossFade(kIdle, 0.3f);
    GirarHaciaJugador();
  } else if (d < LineaAtaque) {
    audio_->clip = Loiks_Atack_C;
    audio_->Pause();
    audio_->Play();
    animation_->crossFade(kAtack, 0.3f);
    GirarHaciaJugador();
    log::info("Iniciando ataque");
    danioAplicado = false;
  } else {
    animation_->crossFade(kIdle, 0.3f);
    audio_->clip = Loiks_Idle_C;
    audio_->Pause();
    audio_->loop = true;
    audio_->Play();
  }
}

void EnemyController::GirarHaciaJugador() {
  const Vec3 hacia = Jugador->transform().position() - transform().position();
  // Standing on the same spot gives no direction to look in.
  if (glm::dot(hacia, hacia) < 1e-10f) return;
  Transform& t = myTransform->transform();
  const float dt = world().time().delta();
  // Covers a share of the remaining angle, about 3 / 60 = 0.05 a frame at 60 frames a second. The
  // clamp stops a long frame from turning him past the player.
  t.setRotation(glm::slerp(transform().rotation(), lookRotation(hacia), clamp01(dt * GirarEnemigo)));
}
