/*
 * Drives an enemy that hunts the player and kills by staying close for long enough. Creation finds
 * the agent and animation; each enabling stops the agent, starts the forced turn and launches the
 * wait that later releases it. The per-frame step then runs through gates in order (player dead,
 * turn active, agent stopped, off the mesh, no player) before it checks proximity and picks a
 * chase or wander destination. The agent's stopped flag is thus the switch between waiting and
 * hunting, and `jugadorMuerto` ends the per-frame work for good once the kill has run.
 */
#include "enemies/IA_DRMorvane.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation.h"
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

using namespace eng;

ENG_COMPONENT(IA_DRMorvane) {
  t.field("tiempoQuietoInicial", &IA_DRMorvane::tiempoQuietoInicial).atLeast(0);
  t.field("velocidadMovimiento", &IA_DRMorvane::velocidadMovimiento).atLeast(0);
  t.field("distanciaParada", &IA_DRMorvane::distanciaParada).atLeast(0);
  t.field("rangoWandering", &IA_DRMorvane::rangoWandering).atLeast(0);
  t.field("tiempoEntreWandering", &IA_DRMorvane::tiempoEntreWandering).atLeast(0);
  t.field("velocidadGiroJugador", &IA_DRMorvane::velocidadGiroJugador).atLeast(0);
  t.field("duracionGiroForzado", &IA_DRMorvane::duracionGiroForzado).atLeast(0);
  t.field("aplicarGiroForzado", &IA_DRMorvane::aplicarGiroForzado);
  t.field("alturaOffsetCara", &IA_DRMorvane::alturaOffsetCara);
  t.field("animacionIdle", &IA_DRMorvane::animacionIdle);
  t.field("animacionWalk", &IA_DRMorvane::animacionWalk);
  t.field("jugador", &IA_DRMorvane::jugador);
  t.field("distanciaMuerte", &IA_DRMorvane::distanciaMuerte).atLeast(0);
  t.field("velocidadGiroMuerte", &IA_DRMorvane::velocidadGiroMuerte).atLeast(0);
  t.field("tiempoParaMatar", &IA_DRMorvane::tiempoParaMatar).atLeast(0);
  t.field("managergame", &IA_DRMorvane::managergame);
  t.field("audioplayer", &IA_DRMorvane::audioplayer);
  t.field("aparicionNueva", &IA_DRMorvane::aparicionNueva);
  t.field("soloSuPlanta", &IA_DRMorvane::soloSuPlanta);
  t.field("sentidos", &IA_DRMorvane::sentidos);
  t.op("ResetearTimer", &IA_DRMorvane::ResetearTimer);
}

namespace {
float now(const Component& c) { return static_cast<float>(c.world().time().time()); }
}  // namespace

void IA_DRMorvane::onCreate() {
  agente = getComponent<NavMeshAgent>();
  anim = getComponent<Animation>();
  // Without his agent he could neither stand still on cue nor chase, and without his body's
  // animation he would glide about: either way he stays where he is.
  if (!agente || !anim) {
    log::error(fmt::format("IA_DRMorvane en {}: falta {}; el doctor se queda quieto", object().path(),
                           !agente ? "el NavMeshAgent" : "la animación"));
    setEnabled(false);
    return;
  }
  path_.corners.reserve(256);
  // Serves both as wander centre and as the height `enSuPlanta` measures from; onEnable moves it
  // only with `aparicionNueva`.
  posicionInicial = transform().position();
  agente->speed = velocidadMovimiento;
  agente->stoppingDistance = distanciaParada;
  agente->setStopped(true);
  if (anim->has(animacionIdle)) anim->play(animacionIdle);
}

Camera* IA_DRMorvane::firstCameraOf(SceneObject* o) const { return o ? o->getComponentInChildren<Camera>() : nullptr; }

void IA_DRMorvane::BuscarJugador() {
  SceneObject* player = world().findWithTag("Player");
  if (!player) return;
  jugador = player;
  camaraJugador = firstCameraOf(player);
}

void IA_DRMorvane::onEnable() {
  agente->setStopped(true);
  // Put away mid-timer and back elsewhere, he would otherwise kill at once on his return.
  if (aparicionNueva) {
    estaCerca = false;
    tiempoEmpezoCerca = -1;
    // Cleared so that the first frame without a complete path picks a point about the new centre
    // at once.
    estaWandering = false;
    posicionInicial = transform().position();
    sentidos.olvidar();
  }
  if (!jugador) BuscarJugador();
  if (aplicarGiroForzado) {
    giroForzadoActivo = true;
    tiempoInicioGiro = now(*this);
    // A player assigned through the field never passes through BuscarJugador, so his camera is
    // looked up here.
    camaraJugador = firstCameraOf(jugador.get());
  }
  startRoutine(EsperarYPerseguir(), "EsperarYPerseguir");
}

// The waits run one after the other. With 3 s of standing and a 1.5 s turn, the turn is long over
// and the chase begins at 3 s; a turn longer than the standing time holds him until onFrame clears
// the flag.
Routine IA_DRMorvane::EsperarYPerseguir() {
  co_await Seconds(tiempoQuietoInicial);
  co_await While([this] { return giroForzadoActivo; });
  agente->setStopped(false);
  crossFade(animacionWalk);
}

void IA_DRMorvane::crossFade(const std::string& clip) {
  if (anim && anim->has(clip)) anim->crossFade(clip, 0.25f);
}

void IA_DRMorvane::onFrame() {
  if (jugadorMuerto) return;
  // He looks and listens from the moment he appears, so he may see the player hide even
  // while he stands in his first wait.
  if (sentidos.usar && jugador) sentidos.percibir(*this, *jugador, enSuPlanta(jugador->transform().position()));
  if (giroForzadoActivo) {
    const float e = now(*this) - tiempoInicioGiro;
    // Tested before the pull is applied: with a duration of 0 the flag falls on the first frame,
    // so AplicarEfectoAtraccion never divides by zero.
    giroForzadoActivo = e < duracionGiroForzado;
    if (giroForzadoActivo) AplicarEfectoAtraccion();
    return;
  }
  if (agente->isStopped()) return;
  // Put down inside something solid, with no floor under him: he could only get out through
  // it, so he stays where he is.
  if (!agente->isOnNavMesh()) {
    if (!fueraDeMallaAvisado_)
      log::error("IA_DRMorvane en " + object().path() + ": está fuera de la malla de navegación; el doctor se queda quieto");
    fueraDeMallaAvisado_ = true;
    return;
  }
  if (!jugador) {
    BuscarJugador();
    return;
  }
  const Vec3 q = jugador->transform().position();
  // By his senses he goes where he last perceived the player; otherwise he always knows.
  Vec3 destino = q;
  // Without senses he knows where the player is whenever the storey rule allows it; with them,
  // awareness decides, and an unseen player is sought at the last perceived position.
  bool conoce = enSuPlanta(q);
  if (sentidos.usar) {
    conoce = sentidos.consciente;
    destino = sentidos.viendo ? q : sentidos.ultimaPosicion;
  }
  // The distance is taken to the player's real position, not to `destino`. The huge value in the
  // other branch exceeds the kill distance, so a running timer is cancelled through the usual
  // path.
  if (sentidos.alcanzaAlJugador(world())) VerificarProximidadJugador(glm::distance(transform().position(), q));
  else if (estaCerca) VerificarProximidadJugador(1e9f);  // hidden unseen: out of his reach
  // The proximity check may just have killed the player; going on would give the agent a new
  // destination and could restart the walk clip.
  if (jugadorMuerto) return;
  const bool searching = sentidos.usar && sentidos.buscando(now(*this));
  // A partial path counts as none, so he wanders instead of pressing against whatever blocks the
  // way.
  if (conoce && agente->calculatePath(destino, path_) && path_.status == NavPathStatus::Complete) {
    estaWandering = false;
    agente->setDestination(destino);
  } else if (!estaWandering) {
    // The first frame without a path picks a point immediately. Later ones pick again only when
    // the interval has passed, the path is gone or less than 0.5 remains. While searching, points
    // lie within 4 of where the player was lost.
    estaWandering = true;
    if (searching) BuscarPuntoAleatorio(sentidos.ultimaPosicion, 4);
    else BuscarPuntoAleatorio();
  } else if (now(*this) - tiempoUltimoWandering > tiempoEntreWandering || !agente->hasPath() ||
             agente->remainingDistance() < 0.5f) {
    if (searching) BuscarPuntoAleatorio(sentidos.ultimaPosicion, 4);
    else BuscarPuntoAleatorio();
  }
  const bool m = glm::length(agente->velocity()) > 0.1f;
  // Fading only when movement starts or stops keeps the clip from being restarted every frame.
  if (m != estaMoviendose) {
    estaMoviendose = m;
    crossFade(m ? animacionWalk : animacionIdle);
  }
}

// Needs a camera: both callers check `camaraJugador` first. A target almost at the camera gives no
// direction and is ignored.
void IA_DRMorvane::turnCameraTowards(const Vec3& point, float fraction) {
  Transform& cam = camaraJugador->transform();
  const Vec3 look = point - cam.position();
  if (glm::length(look) < 1e-4f) return;
  cam.setRotation(glm::slerp(cam.rotation(), lookRotation(look), std::clamp(fraction, 0.f, 1.f)));
}

void IA_DRMorvane::AplicarEfectoAtraccion() {
  if (!jugador) return;
  const float dt = world().time().delta();
  // The pull grows over the first half of the turn and then holds. With 1.5 s and a speed of 5,
  // `k` is 0.5 at 0.375 s, so `s` is 2.5; a 0.02 s frame then turns the body 5% of the remaining
  // angle and the camera 3.5%.
  const float k = std::clamp((now(*this) - tiempoInicioGiro) / (duracionGiroForzado * 0.5f), 0.f, 1.f);
  const float s = velocidadGiroJugador * k;
  Transform& body = jugador->transform();
  Vec3 h = transform().position() - body.position();
  // Flattened so the body turns only about the vertical; looking up or down is left to the camera.
  h.y = 0;
  if (glm::length(h) > 0.01f) body.setRotation(glm::slerp(body.rotation(), lookRotation(h), std::min(s * dt, 1.f)));
  if (camaraJugador) turnCameraTowards(transform().position() + kUp * alturaOffsetCara, s * 0.7f * dt);
}

// The frame that enters the range only starts the timer. Entering at 10.0 s with 0.7 s to kill,
// the player dies on the first check at or after 10.7 s. One check out of range cancels it, and
// the next entry starts from the full time.
void IA_DRMorvane::VerificarProximidadJugador(float distancia) {
  if (distancia <= distanciaMuerte) {
    if (!estaCerca) {
      estaCerca = true;
      tiempoEmpezoCerca = now(*this);
      log::info(fmt::format("Jugador entró en rango. Timer iniciado: {}s", tiempoParaMatar));
    } else {
      const float e = now(*this) - tiempoEmpezoCerca;
      if (e >= tiempoParaMatar) {
        DeadPlayer();
      } else {
        // Said every frame the timer runs: written on the stack, so the chase allocates nothing.
        fmt::memory_buffer line;
        fmt::format_to(std::back_inserter(line), "Tiempo restante para muerte: {:.2f}s", tiempoParaMatar - e);
        log::info(std::string_view(line.data(), line.size()));
      }
    }
  } else if (estaCerca) {
    estaCerca = false;
    tiempoEmpezoCerca = -1;
    log::info("Jugador salió del rango. Timer cancelado.");
  }
}

void IA_DRMorvane::BuscarPuntoAleatorio() { BuscarPuntoAleatorio(posicionInicial, rangoWandering); }

// With the centre at height 0, a point at 1.7 is on his storey and one at 3 is not.
bool IA_DRMorvane::enSuPlanta(const Vec3& p) const { return !soloSuPlanta || std::abs(p.y - posicionInicial.y) < 1.8f; }

// A point of the disc about the centre; searching where he lost the player uses a small one.
void IA_DRMorvane::BuscarPuntoAleatorio(const Vec3& centro, float rango) {
  tiempoUltimoWandering = now(*this);
  const Vec3 r = Random::global().insideUnitSphere();
  // Only x and z are used, which keeps the point level with the centre: centre (10, 0, 5), range
  // 10 and r = (0.5, 0.3, -0.2) give (15, 0, 3).
  const Vec3 c{centro.x + r.x * rango, centro.y, centro.z + r.z * rango};
  Navigation& nav = world().service<Navigation>();
  std::optional<Vec3> point = nav.samplePosition(c, rango);
  // The sampled point may lie on another storey. It is then dropped and the centre itself is
  // tried; if that fails too, the agent keeps its present destination.
  if (point && !enSuPlanta(*point)) point.reset();
  if (!point) point = nav.samplePosition(centro, rango);
  if (point && !enSuPlanta(*point)) point.reset();
  if (point) agente->setDestination(*point);
}

void IA_DRMorvane::DeadPlayer() {
  if (jugadorMuerto) return;
  log::info("¡Jugador muerto! Tiempo de proximidad completado.");
  jugadorMuerto = true;
  // Without the manager there is no game over to run; say so once rather than kill silently.
  if (managergame) managergame->startRoutine(managergame->GameOver(2), "GameOver");
  else log::error("IA_DRMorvane: sin ManagerGame no hay game over");
  if (audioplayer) {
    if (AudioSource* source = audioplayer->audioSource()) source->Stop();
    audioplayer->PlayAudioByIndex(sfx::DoctorKill);
  } else {
    log::error("IA_DRMorvane: sin AudioPlayer no suena la muerte");
  }
  agente->setStopped(true);
  agente->setVelocity(Vec3(0));
  // Set here because onFrame now returns at once and no longer swaps clips with his movement.
  crossFade(animacionIdle);
  startRoutine(GirarCamaraHaciaEnemigo(), "GirarCamaraHaciaEnemigo");
}

Routine IA_DRMorvane::GirarCamaraHaciaEnemigo() {
  if (!camaraJugador) co_return;
  const float start = now(*this);
  // The camera is tested again after each frame's wait, since it may be destroyed meanwhile. Each
  // frame closes a share of the remaining angle: 0.02 s at speed 3 gives 6%.
  while (camaraJugador && now(*this) - start < 3) {
    turnCameraTowards(transform().position() + kUp * (alturaOffsetCara + 0.2f),
                      world().time().delta() * velocidadGiroMuerte);
    co_await NextFrame();
  }
}

// A player still in range gets the full time again, as the next proximity check starts a new
// timer. It does not undo a kill.
void IA_DRMorvane::ResetearTimer() {
  estaCerca = false;
  tiempoEmpezoCerca = -1;
  log::info("Timer de muerte reseteado manualmente.");
}

// Gives -1 when no timer runs, otherwise the time left, never below 0: 0.5 s into a 0.7 s timer it
// returns 0.2.
float IA_DRMorvane::ObtenerTiempoRestante() const {
  if (!estaCerca) return -1;
  return std::max(0.f, tiempoParaMatar - (now(*this) - tiempoEmpezoCerca));
}
