/*
 * Runs an enemy that hunts the player over the navigation mesh, strikes with a hammer, opens doors
 * in his way, wanders, sleeps at random times and may teleport when stuck. onFrame() decides in a
 * fixed order, sleep before the blow and the blow before walking, while actions that take time run
 * as routines. The two sides share flags: atacando halts onFrame(), estaDurmiendo leaves it only
 * the waking time to watch, and buscandoPuerta with puertaObjetivo turns his walk toward a door.
 * Deadlines are absolute times compared with now().
 */
#include "enemies/IA_Celder.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "enemies/CameraShake.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "game/ManagerGame.h"
#include "world/DoorController.h"
#include "world/Inventory.h"

using namespace eng;

ENG_COMPONENT(IA_Celder) {
  t.field("target", &IA_Celder::target);
  t.field("enemyAnimation", &IA_Celder::enemyAnimation);
  t.field("cameraShake", &IA_Celder::cameraShake);
  t.field("managerGame", &IA_Celder::managerGame);
  t.field("velocidadAnimacionCaminar", &IA_Celder::velocidadAnimacionCaminar);
  t.field("inventory", &IA_Celder::inventory);
  t.field("idleAnimation", &IA_Celder::idleAnimation);
  t.field("walkAnimation", &IA_Celder::walkAnimation);
  t.field("attackAnimation", &IA_Celder::attackAnimation);
  t.field("sleepAnimation", &IA_Celder::sleepAnimation);
  t.field("audioSourcePasos", &IA_Celder::audioSourcePasos);
  t.field("audioSourceAtaque", &IA_Celder::audioSourceAtaque);
  t.field("sonidoPasos", &IA_Celder::sonidoPasos);
  t.field("sonidoAtaque", &IA_Celder::sonidoAtaque);
  t.field("sonidoDormir", &IA_Celder::sonidoDormir);
  t.field("sonidoDespertar", &IA_Celder::sonidoDespertar);
  t.field("velocidadEnemigo", &IA_Celder::velocidadEnemigo).atLeast(0);
  t.field("rangoDeAtaque", &IA_Celder::rangoDeAtaque).atLeast(0);
  t.field("tiempoEntreAtaques", &IA_Celder::tiempoEntreAtaques).atLeast(0);
  t.field("cabezaMartillo", &IA_Celder::cabezaMartillo);
  t.field("radioImpacto", &IA_Celder::radioImpacto).atLeast(0);
  t.field("layersObjetivo", &IA_Celder::layersObjetivo).check(layers::unknownNames);
  t.field("tagJugador", &IA_Celder::tagJugador);
  t.field("efectoImpacto", &IA_Celder::efectoImpacto);
  t.field("radioVagabundeo", &IA_Celder::radioVagabundeo).atLeast(0);
  t.field("tiempoMinVagabundeo", &IA_Celder::tiempoMinVagabundeo).atLeast(0);
  t.field("tiempoMaxVagabundeo", &IA_Celder::tiempoMaxVagabundeo).atLeast(0);
  t.field("tiempoMaxEstancado", &IA_Celder::tiempoMaxEstancado).atLeast(0);
  t.field("distanciaMinimaCambio", &IA_Celder::distanciaMinimaCambio).atLeast(0);
  t.field("radioBusquedaPuertas", &IA_Celder::radioBusquedaPuertas).atLeast(0);
  t.field("tiempoSinPathParaBuscarPuerta", &IA_Celder::tiempoSinPathParaBuscarPuerta).atLeast(0);
  t.field("tiempoMinDespierto", &IA_Celder::tiempoMinDespierto).atLeast(0);
  t.field("tiempoMaxDespierto", &IA_Celder::tiempoMaxDespierto).atLeast(0);
  t.field("tiempoMinDormido", &IA_Celder::tiempoMinDormido).atLeast(0);
  t.field("tiempoMaxDormido", &IA_Celder::tiempoMaxDormido).atLeast(0);
  t.field("usarTeletransporte", &IA_Celder::usarTeletransporte);
  t.field("probabilidadTeletransporte", &IA_Celder::probabilidadTeletransporte).atLeast(0).atMost(1);
  t.field("distanciaTeletransporteMax", &IA_Celder::distanciaTeletransporteMax).atLeast(0);
  t.field("tiempoEntreTeletransportes", &IA_Celder::tiempoEntreTeletransportes).atLeast(0);
  t.field("distanciaTeletransporteMinJugador", &IA_Celder::distanciaTeletransporteMinJugador).atLeast(0);
  t.field("efectoTeletransporte", &IA_Celder::efectoTeletransporte);
  t.field("soloSuPlanta", &IA_Celder::soloSuPlanta);
  t.field("sentidos", &IA_Celder::sentidos);
}

float IA_Celder::now() const { return static_cast<float>(world().time().time()); }

// ---- setting up ----------------------------------------------------------------------------

void IA_Celder::onStart() {
  agent = getComponent<NavMeshAgent>();
  if (!enemyAnimation) enemyAnimation = getComponent<Animation>();
  // Without legs or a body to move he cannot hunt: one message, and he stands where he is.
  if (!agent || !enemyAnimation) {
    log::error(fmt::format("IA_Celder en {}: falta {}; el enemigo se queda quieto", object().path(),
                           !agent ? "el NavMeshAgent" : "la animación"));
    setEnabled(false);
    return;
  }
  pathDirecto.corners.reserve(256);
  golpeados_.reserve(8);
  puertasCerca_.reserve(32);
  candidatas_.reserve(32);
  agent->speed = velocidadEnemigo;
  agent->stoppingDistance = rangoDeAtaque * 0.8f;
  if (!target) {
    if (SceneObject* player = world().findWithTag("Player")) target = player;
    else log::warning("No player target found");
  }
  if (!cabezaMartillo) {
    for (const char* name : {"Martillo", "Hammer", "Maza"}) {
      for (Transform* child : transform().children())
        if (child->object().name() == name) {
          cabezaMartillo = &child->object();
          break;
        }
      if (cabezaMartillo) break;
    }
  }
  // A hammer held in a jointed hand sits deeper than a direct child.
  if (!cabezaMartillo)
    for (const char* name : {"Martillo", "Hammer", "Maza"})
      if (Transform* t = transform().findInDescendants(name)) {
        cabezaMartillo = &t->object();
        break;
      }
  if (!audioSourcePasos) audioSourcePasos = &object().addComponent<AudioSource>();
  if (!audioSourceAtaque) audioSourceAtaque = &object().addComponent<AudioSource>();
  if (!inventory) log::warning(fmt::format("IA_Celder en {}: sin inventario, sus golpes no miran si el jugador ha muerto", object().path()));
  // An empty list means every layer. Otherwise the mask starts bare and gains one bit per known
  // name, layer 3 adding 8. Unknown names have a negative index and add nothing, so a list of
  // those alone hits nobody.
  capasGolpe_ = layersObjetivo.empty() ? kAllLayers : kNoLayers;
  for (const std::string& name : layersObjetivo)
    if (const int layer = layers::index(name); layer >= 0) capasGolpe_ |= 1u << layer;

  // Puts the last blow one full pause into the past, so the first is allowed from time 0 on: -2 +
  // 2 = 0 for a pause of 2. The teleport below starts the same way.
  ultimoAtaque = -tiempoEntreAtaques;
  tiempoProximoVagabundeo = now();
  ultimaPosicion = transform().position();
  puedeRealizarTeletransporte = true;
  ultimoTeletransporte = -tiempoEntreTeletransportes;
  InicializarProximoSueño();
  CambiarEstado("idle");
}

// His floor is the height he has when enabled, taken anew each time. To move him to another floor,
// place him first and enable him afterwards.
void IA_Celder::onEnable() { alturaPlanta_ = transform().position().y; }

// With his floor at 3, heights between 1.2 and 4.8 count as the same one, the ends excluded.
bool IA_Celder::enSuPlanta(const Vec3& p) const { return !soloSuPlanta || std::abs(p.y - alturaPlanta_) < 1.8f; }

// The target must be set. Without senses he knows the player's place at all times, as far as
// enSuPlanta() allows. With them the answer may be an old position, and an empty one means that he
// has lost him.
std::optional<Vec3> IA_Celder::presa() {
  const Vec3 q = target->transform().position();
  if (!sentidos.usar) return enSuPlanta(q) ? std::optional<Vec3>(q) : std::nullopt;
  if (!sentidos.percibir(*this, *target, enSuPlanta(q))) return std::nullopt;
  // Seen or heard where he is: at him; otherwise to where it was.
  return sentidos.viendo ? q : sentidos.ultimaPosicion;
}

// A teleport stopped midway would leave the collider off and forbid every later one, and a blow
// stopped midway would leave atacando set, which makes onFrame() return at once for good.
void IA_Celder::onDisable() {
  // The routines died with the component; so do the guards they held.
  if (atacando || !puedeRealizarTeletransporte)
    if (auto* body = getComponent<Collider>()) body->setEnabled(true);
  atacando = false;
  buscandoPuerta = false;
  puertaObjetivo = nullptr;
  puedeRealizarTeletransporte = true;
}

void IA_Celder::InicializarProximoSueño() {
  tiempoHastaProximoSueño = now() + Random::global().range(tiempoMinDespierto, tiempoMaxDespierto);
}

void IA_Celder::InicializarTiempoDespertar() {
  tiempoHastaDespertar = now() + Random::global().range(tiempoMinDormido, tiempoMaxDormido);
}

// ---- animation states ----------------------------------------------------------------------

void IA_Celder::playClip(const std::shared_ptr<AnimationClip>& clip, float speed) {
  if (!clip) return;
  enemyAnimation->clip = clip;
  enemyAnimation->play();
  if (AnimationState* s = enemyAnimation->state(clip->name())) s->speed = speed;
}

void IA_Celder::stopFootsteps() {
  if (audioSourcePasos && audioSourcePasos->isPlaying()) audioSourcePasos->Stop();
}

// Clearing comes first, to end the routine the old state may still have waiting. RealizarAtaque()
// calls this from inside that same scope, so it lowers its flag beforehand and does nothing
// afterwards. A name not listed here is recorded but changes neither clip nor sound.
void IA_Celder::CambiarEstado(const std::string& nuevoEstado) {
  estadoRutinas_.clear();
  estadoActual = nuevoEstado;
  if (nuevoEstado == "idle") {
    playClip(idleAnimation);
    stopFootsteps();
  } else if (nuevoEstado == "walk") {
    playClip(walkAnimation, velocidadAnimacionCaminar);
    if (audioSourcePasos && !audioSourcePasos->isPlaying() && sonidoPasos) {
      audioSourcePasos->clip = sonidoPasos;
      audioSourcePasos->Play();
    }
  } else if (nuevoEstado == "attack") {
    playClip(attackAnimation);
    stopFootsteps();
    if (audioSourceAtaque && sonidoAtaque) {
      audioSourceAtaque->clip = sonidoAtaque;
      audioSourceAtaque->Play();
    }
  } else if (nuevoEstado == "sleep") {
    playClip(sleepAnimation);
    stopFootsteps();
  }
}

// The state's own routine starts after the change, in the scope the change has just emptied.
void IA_Celder::EntrarEstado(const char* nuevoEstado, Routine rutina, const char* nombre) {
  CambiarEstado(nuevoEstado);
  estadoRutinas_.start(std::move(rutina), nombre);
}

// ---- the hunt, every frame -----------------------------------------------------------------

bool IA_Celder::reachable(const Vec3& point) {
  return agent->calculatePath(point, pathDirecto) && pathDirecto.status == NavPathStatus::Complete;
}

// A shut door stands in its doorway, which is off the walkable ground while it is shut, so no
// path to it is ever complete: he can get to it when his path towards it ends beside it.
bool IA_Celder::reachesDoor(const DoorController& door) {
  const Vec3 at = door.transform().position();
  return agent->calculatePath(at, pathDirecto) && !pathDirecto.corners.empty() &&
         glm::distance(pathDirecto.corners.back(), at) <= kAlLadoDeLaPuerta;
}

bool IA_Celder::playerReachable() { return target && reachable(target->transform().position()); }

void IA_Celder::onFrame() {
  if (!target || atacando) return;
  // Put down inside something solid, with no floor under him: freeing himself would carry him
  // through it, so he stays where he is.
  if (!agent->isOnNavMesh()) {
    if (!fueraDeMallaAvisado_)
      log::error("IA_Celder en " + object().path() + ": está fuera de la malla de navegación; el enemigo se queda quieto");
    fueraDeMallaAvisado_ = true;
    return;
  }
  const Vec3 p = transform().position();
  const Vec3 q = target->transform().position();
  if (!estaDurmiendo) ComprobarEstancamiento();
  if (estaDurmiendo) {
    if (now() >= tiempoHastaDespertar) Despertar(false);
    return;
  }
  if (now() >= tiempoHastaProximoSueño && !atacando && !buscandoPuerta) {
    EntrarEstado("sleep", Dormir(), "Dormir");
    return;
  }
  // He hunts what he knows of the player: lost, he wanders as when no way leads to him.
  const std::optional<Vec3> hunted = presa();
  const bool golpeable = sentidos.alcanzaAlJugador(world()) && hunted;
  const bool alcanzable = hunted && reachable(*hunted);
  // Time without a path runs only while he knows of prey he cannot reach. With a limit of 3
  // seconds at 60 frames a second, a search starts after some 180 such frames in a row. A frame
  // with a way through, or without prey, sets it back to zero.
  if (!hunted) {
    tiempoSinPath = 0;
  } else if (!alcanzable) {
    tiempoSinPath += world().time().delta();
    if (tiempoSinPath >= tiempoSinPathParaBuscarPuerta && !buscandoPuerta)
      busquedaPuerta_.start(BuscarYAbrirPuerta(), "BuscarYAbrirPuerta");
  } else {
    tiempoSinPath = 0;
    buscandoPuerta = false;
  }
  // The blow is measured at the player's real place, since hunted may be a remembered one. The
  // complete path keeps him from striking at someone close by but behind a shut door. The pause
  // counts from the start of the last blow: begun at 10 with a pause of 2, the next may come at
  // 12.
  if (golpeable && glm::distance(p, q) <= rangoDeAtaque && reachable(q) && now() >= ultimoAtaque + tiempoEntreAtaques) {
    EntrarEstado("attack", RealizarAtaque(), "RealizarAtaque");
    return;
  }
  // He walks right up to a door he means to open; his stopping distance is his reach for the
  // player, and it would leave him short of the 2.5 units at which he opens it.
  agent->stoppingDistance = buscandoPuerta && puertaObjetivo ? 0.f : rangoDeAtaque * 0.8f;
  if (buscandoPuerta && puertaObjetivo) {
    agent->setStopped(false);
    agent->setDestination(puertaObjetivo->transform().position());
  } else if (alcanzable) {
    // Marks the wandering as over, so that losing the player later picks a fresh point at once
    // instead of walking on toward the last place chased.
    estaVagabundeando = false;
    agent->setStopped(false);
    agent->setDestination(*hunted);
  } else if (buscandoPuerta) {
    return;
  } else if (!estaVagabundeando) {
    BuscarNuevoPuntoVagabundeo();
  } else if (agent->remainingDistance() <= agent->stoppingDistance || now() >= tiempoProximoVagabundeo) {
    BuscarNuevoPuntoVagabundeo();
  }
  if (estadoActual != "walk") CambiarEstado("walk");
}

void IA_Celder::ComprobarEstancamiento() {
  const Vec3 here = transform().position();
  const float m = glm::distance(here, ultimaPosicion);
  // One frame's step is short even at a good pace, 0.05 for 3 units a second at 60 frames, so
  // distance alone could take walking for standing. The agent's speed has to be near zero as well.
  if (m < distanciaMinimaCambio && !atacando && glm::length(agent->velocity()) < 0.1f) {
    tiempoEstancado += world().time().delta();
    if (tiempoEstancado > tiempoMaxEstancado) {
      LiberarEnemigo();
      tiempoEstancado = 0;
    }
  } else {
    tiempoEstancado = 0;
  }
  // Read again because LiberarEnemigo() may have moved him. With the older value that shift would
  // look like walking on the next frame.
  ultimaPosicion = transform().position();
}

void IA_Celder::LiberarEnemigo() {
  if (auto point = world().service<Navigation>().samplePosition(transform().position(), 5)) {
    transform().setPosition(*point);
    agent->resetPath();
    agent->setStopped(false);
    BuscarNuevoPuntoVagabundeo();
  }
  // The lot is drawn last, once a teleport is otherwise allowed; at 0.25 about one such rescue in
  // four ends in one. It is tried even when no walkable point was found above.
  if (usarTeletransporte && puedeRealizarTeletransporte && now() > ultimoTeletransporte + tiempoEntreTeletransportes &&
      Random::global().value() < probabilidadTeletransporte)
    teletransporte_.start(TeletransportarEnemigo(), "TeletransportarEnemigo");
}

void IA_Celder::BuscarNuevoPuntoVagabundeo() {
  estaVagabundeando = true;
  const Vec3 r = Random::global().insideUnitSphere();
  const Vec3 candidate = transform().position() + Vec3(r.x * radioVagabundeo, 0, r.z * radioVagabundeo);
  auto point = world().service<Navigation>().samplePosition(candidate, radioVagabundeo);
  // On failure the old destination and deadline stand, so onFrame() asks again once he arrives or
  // the time is up.
  if (!point || !enSuPlanta(*point)) return;
  agent->setDestination(*point);
  tiempoProximoVagabundeo = now() + Random::global().range(tiempoMinVagabundeo, tiempoMaxVagabundeo);
}

// ---- the blow ------------------------------------------------------------------------------

Routine IA_Celder::RealizarAtaque() {
  atacando = true;
  ultimoAtaque = now();
  agent->setStopped(true);
  agent->setVelocity(Vec3(0));
  Vec3 h = target->transform().position() - transform().position();
  h.y = 0;
  if (glm::length(h) > 0) transform().setRotation(lookRotation(h));
  // The waits follow the clip: with one of 2 seconds the hammer lands at 0.76 and he is free again
  // at 1.76. Without a clip the blow is timed as one second.
  const float d = attackAnimation ? attackAnimation->length() : 1.f;
  co_await Seconds(d * 0.38f);
  GolpearSuelo();
  co_await Seconds(d * 0.5f);
  atacando = false;
  CambiarEstado("idle");
}

// Hits whoever is near the hammer at this instant, not whoever was in range when the swing began.
// Each tagged collider in the sphere counts, at 30 damage apiece. A dead player still shakes the
// camera but takes no more, and without an inventory he is taken for alive. The impact effect
// appears on a miss too.
void IA_Celder::GolpearSuelo() {
  const Vec3 c = cabezaMartillo ? cabezaMartillo->transform().position() : transform().position();
  Physics::overlapSphere(world(), c, radioImpacto, capasGolpe_, golpeados_);
  for (Collider* hit : golpeados_) {
    if (!hit->object().compareTag(tagJugador)) continue;
    if (cameraShake) cameraShake->HammerImpact(2.3f, 2.0f, {0, -1, 1}, 0.6f, 1.0f);
    const bool dead = inventory && inventory->dead;
    if (!dead && managerGame) managerGame->Damage(30);
  }
  clone(efectoImpacto, c);
}

void IA_Celder::clone(const SceneTemplate& effect, const Vec3& at) {
  if (effect) instantiate(world(), effect, nullptr, at, Quat(1, 0, 0, 0));
}

// ---- sleep ---------------------------------------------------------------------------------

Routine IA_Celder::Dormir() {
  estaDurmiendo = true;
  agent->setStopped(true);
  agent->setVelocity(Vec3(0));
  InicializarTiempoDespertar();
  if (sonidoDormir) world().service<AudioService>().playClipAtPoint(sonidoDormir, transform().position());
  co_await NextFrame();
}

void IA_Celder::Despertar(bool /*despertarPorJugador*/) {
  if (!estaDurmiendo) return;
  estaDurmiendo = false;
  agent->setStopped(false);
  CambiarEstado("idle");
  if (sonidoDespertar) world().service<AudioService>().playClipAtPoint(sonidoDespertar, transform().position());
  // Needed on waking: the old deadline has passed, and with it he would fall asleep again on the
  // next frame.
  InicializarProximoSueño();
}

// ---- doors ---------------------------------------------------------------------------------

void IA_Celder::endDoorSearch(bool wander) {
  buscandoPuerta = false;
  puertaObjetivo = nullptr;
  if (wander) BuscarNuevoPuntoVagabundeo();
}

// Looks for a shut door, walks to it and opens it, while onFrame() steers by buscandoPuerta and
// puertaObjetivo. The player's path is tested again between the steps, since another way may open
// up meanwhile and make the door pointless. Each exit lowers buscandoPuerta, because the flag
// holds back sleep and further searches.
Routine IA_Celder::BuscarYAbrirPuerta() {
  buscandoPuerta = true;
  puertaObjetivo = nullptr;
  if (playerReachable()) {
    buscandoPuerta = false;
    co_return;
  }
  capaPuertas = layers::mask({"Doors"});
  Physics::overlapSphere(world(), transform().position(), radioBusquedaPuertas, capaPuertas, puertasCerca_);
  if (puertasCerca_.empty()) {
    co_await Seconds(0.5);
    Physics::overlapSphere(world(), transform().position(), radioBusquedaPuertas, capaPuertas, puertasCerca_);
  }
  if (!target) {  // the player left the scene meanwhile
    endDoorSearch(false);
    co_return;
  }
  std::vector<PuertaCandidata>& candidates = candidatas_;
  candidates.clear();
  for (Collider* c : puertasCerca_) {
    if (playerReachable()) {
      buscandoPuerta = false;
      co_return;
    }
    DoorController* door = c->getComponent<DoorController>();
    if (!door || door->isOpen || !reachesDoor(*door)) continue;
    const Vec3 at = door->transform().position();
    const Vec3 toPlayer = target->transform().position() - at;
    const Vec3 u = glm::length(toPlayer) > 0 ? glm::normalize(toPlayer) : Vec3(0);
    // Scores how far the player is from a point 3 units beyond the door on his side: 10 from the
    // door gives 7, 5 gives 2. The lowest score is taken. A player exactly at the door gives no
    // direction, so u stays zero.
    candidates.push_back({door, glm::distance(at + 3.f * u, target->transform().position())});
  }
  if (candidates.empty()) {
    endDoorSearch(true);
    co_return;
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const PuertaCandidata& a, const PuertaCandidata& b) { return a.score < b.score; });
  controlador = candidates.front().door;
  puertaObjetivo = &controlador->object();
  agent->setDestination(puertaObjetivo->transform().position());
  const int doorsLayer = layers::index("Doors");
  while (true) {
    // The door may be gone (destroyed with its room): the search ends as if it had opened.
    if (!controlador) {
      endDoorSearch(true);
      co_return;
    }
    if (glm::distance(transform().position(), puertaObjetivo->transform().position()) > 2.5f) {
      co_await Seconds(0.2);
      if (playerReachable()) {
        endDoorSearch(false);
        co_return;
      }
      if (!controlador || controlador->object().layer() != doorsLayer || controlador->isOpen) {
        endDoorSearch(true);
        co_return;
      }
      continue;
    }
    if (controlador->isOpen) {
      endDoorSearch(true);
      co_return;
    }
    // Reached only with the door shut, because a toggle would close an open one. buscandoPuerta
    // stays set during the wait, which holds back sleep and a second search while the door opens.
    controlador->ToggleDoor(2);
    co_await Seconds(1.5);
    endDoorSearch(false);
    // Starts the count afresh, so that he gets the whole waiting time to find his way through
    // before searching again.
    tiempoSinPath = 0;
    co_return;
  }
}

// ---- teleport ------------------------------------------------------------------------------

Routine IA_Celder::TeletransportarEnemigo() {
  puedeRealizarTeletransporte = false;
  ultimoTeletransporte = now();
  clone(efectoTeletransporte, transform().position());
  const Vec3 t = EncontrarPuntoTeletransporteValido();
  const Ref<Collider> body = getComponent<Collider>();
  if (body) body->setEnabled(false);
  agent->setStopped(true);
  CambiarEstado("idle");
  co_await Seconds(0.5);
  transform().setPosition(t);
  clone(efectoTeletransporte, t);
  co_await Seconds(0.5);
  if (body) body->setEnabled(true);
  agent->warp(t);
  agent->setStopped(false);
  // Time counted at the old place means nothing here. Left standing, it could set off another
  // rescue or a door search at once.
  tiempoEstancado = 0;
  tiempoSinPath = 0;
  puedeRealizarTeletransporte = true;
  ultimaPosicion = transform().position();
  BuscarNuevoPuntoVagabundeo();
}

// Tries up to ten random points and returns the first that passes. When none does he gets his own
// position back, so the teleport plays out in full and leaves him where he stood.
Vec3 IA_Celder::EncontrarPuntoTeletransporteValido() {
  const Vec3 s = transform().position();
  const Vec3 g = target ? target->transform().position() : s;
  Navigation& nav = world().service<Navigation>();
  for (int attempt = 0; attempt < 10; ++attempt) {
    const Vec3 r = Random::global().insideUnitSphere();
    const Vec3 candidate = s + Vec3(r.x * distanciaTeletransporteMax, 0, r.z * distanciaTeletransporteMax);
    auto point = nav.samplePosition(candidate, distanciaTeletransporteMax);
    if (!point || !enSuPlanta(*point)) continue;
    if (glm::distance(*point, g) >= distanciaTeletransporteMinJugador && reachable(g)) return *point;
  }
  return s;
}
