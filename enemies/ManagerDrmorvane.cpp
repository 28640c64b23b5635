/*
 * Brings configured enemies out when the player enters their trigger volumes and puts them away
 * after a time, when the player leaves their area, or on request. At start it hides the enemies
 * and fits listeners to the volumes; a listener keeps only the manager and positions in
 * `configuracionEnemigos`, and calls back with them. Timed switch-offs wait in
 * `corrutinasActivas`, keyed by enemy rather than by entry, so entries that share an enemy also
 * share its one timer.
 */
#include "enemies/ManagerDrmorvane.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/registry.h"

using namespace eng;

void TriggerInfo::describe(RecordBuilder<TriggerInfo>& r) {
  r.field("nombre", &TriggerInfo::nombre);
  r.field("trigger", &TriggerInfo::trigger);
  r.field("enemigo", &TriggerInfo::enemigo);
  r.field("posicionAparicion", &TriggerInfo::posicionAparicion);
  r.field("tiempoActivo", &TriggerInfo::tiempoActivo);
  r.field("desactivarTriggerDespuesDeUso", &TriggerInfo::desactivarTriggerDespuesDeUso);
  r.field("activacionInfinita", &TriggerInfo::activacionInfinita);
  r.field("area", &TriggerInfo::area);
}

ENG_COMPONENT(ManagerDrmorvane) {
  t.field("configuracionEnemigos", &ManagerDrmorvane::configuracionEnemigos);
  t.field("tiempoActivoPredeterminado", &ManagerDrmorvane::tiempoActivoPredeterminado);
  t.field("desactivarTriggersPorDefecto", &ManagerDrmorvane::desactivarTriggersPorDefecto);
  t.field("activacionInfinitaPorDefecto", &ManagerDrmorvane::activacionInfinitaPorDefecto);
  t.op("ActivarTriggerManualmente", &ManagerDrmorvane::ActivarTriggerManualmente);
  t.op("ActivarEnemigo", &ManagerDrmorvane::ActivarEnemigo);
  t.op("ReactivarTodosTriggers", &ManagerDrmorvane::ReactivarTodosTriggers);
  t.op("DesactivarEnemigo", &ManagerDrmorvane::DesactivarEnemigo);
  t.op("DesactivarTodosEnemigos", &ManagerDrmorvane::DesactivarTodosEnemigos);
}

// ---- the listener -------------------------------------------------------------------------

void TriggerListener::SetManager(ManagerDrmorvane* mgr, int idx) {
  manager = mgr;
  indice = idx;
}

// Colliders without the player's tag are ignored, as is any entry before SetManager has bound a
// manager.
void TriggerListener::onTriggerEnter(Collider& other) {
  if (other.object().compareTag("Player") && manager) manager->ActivarEnemigo(indice);
}

void AreaListener::Add(ManagerDrmorvane* mgr, int idx) {
  manager = mgr;
  // Indices pile up here, where TriggerListener keeps just one, so leaving a shared area reports
  // every entry attached to it.
  indices.push_back(idx);
}

void AreaListener::onTriggerExit(Collider& other) {
  if (!other.object().compareTag("Player") || !manager) return;
  for (int i : indices) manager->JugadorSalioDelArea(i);
}

// ---- the manager --------------------------------------------------------------------------

std::string ManagerDrmorvane::NombreDe(const TriggerInfo& info) {
  return info.nombre.empty() ? "Sin nombre" : info.nombre;
}

void ManagerDrmorvane::onStart() {
  for (const TriggerInfo& info : configuracionEnemigos)
    if (info.enemigo) info.enemigo->setActive(false);
  ConfigurarTriggers();
}

// One listener per object: two entries whose volumes share an object leave it bound to the
// later one.
void ManagerDrmorvane::ConfigurarTriggers() {
  // The position in the list is what listeners remember, so reordering or removing entries after
  // this would make a volume act on the wrong enemy.
  for (size_t i = 0; i < configuracionEnemigos.size(); ++i) {
    Collider* trigger = configuracionEnemigos[i].trigger.get();
    if (!trigger) continue;
    trigger->isTrigger = true;
    // An existing listener is rebound instead of adding a second, which would activate an enemy
    // twice for one entry.
    TriggerListener* listener = trigger->getComponent<TriggerListener>();
    if (!listener) listener = &trigger->object().addComponent<TriggerListener>();
    listener->SetManager(this, static_cast<int>(i));
  }
  // Several entries may share one area (the storey an enemy haunts).
  for (size_t i = 0; i < configuracionEnemigos.size(); ++i) {
    Collider* area = configuracionEnemigos[i].area.get();
    if (!area) continue;
    area->isTrigger = true;
    AreaListener* listener = area->getComponent<AreaListener>();
    if (!listener) listener = &area->object().addComponent<AreaListener>();
    listener->Add(this, static_cast<int>(i));
  }
}

void ManagerDrmorvane::JugadorSalioDelArea(int indice) {
  if (indice < 0 || indice >= static_cast<int>(configuracionEnemigos.size())) return;
  const TriggerInfo& info = configuracionEnemigos[indice];
  // An enemy already away needs no switching off, but the trigger below is enabled in either case.
  // That rearms a trigger disabled after use, so the enemy can appear again when the player
  // returns.
  if (info.enemigo && info.enemigo->activeSelf()) {
    DetenerCorrutina(*info.enemigo);
    info.enemigo->setActive(false);
    log::info("Enemigo '" + NombreDe(info) + "' guardado: el jugador salió de su zona");
  }
  if (info.trigger) info.trigger->setEnabled(true);
}

// Erasing an enemy without an entry changes nothing, so callers need not check whether a
// switch-off is pending.
void ManagerDrmorvane::DetenerCorrutina(const SceneObject& enemigo) { corrutinasActivas.erase(enemigo.handleId()); }

void ManagerDrmorvane::ActivarEnemigo(int indice) {
  if (indice < 0 || indice >= static_cast<int>(configuracionEnemigos.size())) {
    log::error("Índice de configuración fuera de rango: " + std::to_string(indice));
    return;
  }
  // 2 A copy: the enemy's own enable hook runs in the middle of this.
  const TriggerInfo info = configuracionEnemigos[indice];
  SceneObject* enemigo = info.enemigo.get();
  if (!enemigo) {
    log::error("Enemigo no asignado para el trigger " + std::to_string(indice));
    return;
  }
  if (!info.posicionAparicion) {
    log::warning("Posición de aparición no asignada para el trigger " + std::to_string(indice) +
                 ". Se usará la posición actual del enemigo.");
  } else {
    // Placed before being switched on, because an enable hook may read the position: IA_DRMorvane
    // with `aparicionNueva` takes its wander centre from it.
    enemigo->transform().setPosition(info.posicionAparicion->transform().position());
    enemigo->transform().setRotation(info.posicionAparicion->transform().rotation());
  }
  // Every path that switches an enemy first drops its pending switch-off.
  DetenerCorrutina(*enemigo);
  enemigo->setActive(true);
  const std::string nombre = NombreDe(info);
  // Either flag is enough, so the manager's default applies even to entries that leave their own
  // flag off. The same holds for endless activation below.
  if ((info.desactivarTriggerDespuesDeUso || desactivarTriggersPorDefecto) && info.trigger) {
    info.trigger->setEnabled(false);
    log::info("Trigger '" + nombre + "' desactivado");
  }
  // Returns before any timer is made; the enemy then stays until the player leaves its area or one
  // of the deactivating methods is called.
  if (info.activacionInfinita || activacionInfinitaPorDefecto) {
    log::info("Enemigo '" + nombre + "' activado (índice " + std::to_string(indice) + ") - Activación infinita");
    return;
  }
  // Zero or a negative time means the manager's default: an entry with 0 and a default of 10 stays
  // for 10 s.
  const float t = info.tiempoActivo > 0 ? info.tiempoActivo : tiempoActivoPredeterminado;
  // Since the old entry was dropped above, a repeated activation restarts the time instead of
  // adding to it: with 30 s, activations at 0 and 20 s put the enemy away at 50 s, not at 30. If
  // the enable hook has made an entry meanwhile, try_emplace returns that one and its slot is
  // reused.
  corrutinasActivas.try_emplace(enemigo->handleId(), *this)
      .first->second.start(DesactivarEnemigoDespuesDeTiempo(enemigo, t), "DesactivarEnemigoDespuesDeTiempo " + enemigo->name());
  log::info("Enemigo '" + nombre + "' activado (índice " + std::to_string(indice) + ") - Se desactivará después de " +
            log::num(t) + " segundos");
}

// The reference is taken by value, so the waiting routine keeps its own and does not depend on the
// configuration entry.
Routine ManagerDrmorvane::DesactivarEnemigoDespuesDeTiempo(Ref<SceneObject> enemigo, float tiempo) {
  // Game time: a paused game holds every pending switch-off.
  co_await Seconds(tiempo);
  // An enemy destroyed meanwhile ends the wait quietly.
  if (!enemigo) co_return;
  // Only the enemy is switched off. A trigger disabled after use stays so until
  // ReactivarTodosTriggers or the player's leaving the area enables it.
  enemigo->setActive(false);
  log::info("Enemigo desactivado después de " + log::num(tiempo) + " segundos");
}

// Goes straight to the activation without asking whether the trigger volume is enabled, so it also
// works for one already used.
void ManagerDrmorvane::ActivarTriggerManualmente(int indice) {
  if (indice >= 0 && indice < static_cast<int>(configuracionEnemigos.size())) ActivarEnemigo(indice);
  else log::error("Índice de trigger fuera de rango: " + std::to_string(indice));
}

// Touches the triggers alone: enemies that are out stay out, and their pending switch-offs run on.
void ManagerDrmorvane::ReactivarTodosTriggers() {
  for (const TriggerInfo& info : configuracionEnemigos) {
    if (!info.trigger) continue;
    info.trigger->setEnabled(true);
    log::info("Trigger '" + NombreDe(info) + "' reactivado");
  }
}

void ManagerDrmorvane::DesactivarEnemigo(int indice) {
  if (indice < 0 || indice >= static_cast<int>(configuracionEnemigos.size())) {
    log::error("Índice de configuración fuera de rango: " + std::to_string(indice));
    return;
  }
  const TriggerInfo& info = configuracionEnemigos[indice];
  if (!info.enemigo) return;
  // Dropped first, or the old timer could later switch off an enemy activated anew. Unlike leaving
  // the area, this does not rearm the trigger.
  DetenerCorrutina(*info.enemigo);
  // Whether or not it was active.
  info.enemigo->setActive(false);
  log::info("Enemigo '" + NombreDe(info) + "' desactivado manualmente");
}

void ManagerDrmorvane::DesactivarTodosEnemigos() {
  for (const TriggerInfo& info : configuracionEnemigos) {
    // When entries share an enemy, the first puts it away and the later ones find it inactive and
    // pass over it.
    if (!info.enemigo || !info.enemigo->activeSelf()) continue;
    DetenerCorrutina(*info.enemigo);
    info.enemigo->setActive(false);
  }
  log::info("Todos los enemigos han sido desactivados");
}
