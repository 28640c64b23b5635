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

void TriggerListener::onTriggerEnter(Collider& other) {
  if (other.object().compareTag("Player") && manager) manager->ActivarEnemigo(indice);
}

// ---- the manager --------------------------------------------------------------------------

std::string ManagerDrmorvane::NombreDe(const TriggerInfo& info) {
  return info.nombre.empty() ? "Sin nombre" : info.nombre;
}

void ManagerDrmorvane::onStart() {
  // 1
  for (const TriggerInfo& info : configuracionEnemigos)
    if (info.enemigo) info.enemigo->setActive(false);
  // 2
  ConfigurarTriggers();
}

// One listener per object: two entries whose volumes share an object leave it bound to the
// later one.
void ManagerDrmorvane::ConfigurarTriggers() {
  for (size_t i = 0; i < configuracionEnemigos.size(); ++i) {
    Collider* trigger = configuracionEnemigos[i].trigger.get();
    if (!trigger) continue;
    // 2.1
    trigger->isTrigger = true;
    // 2.2
    TriggerListener* listener = trigger->getComponent<TriggerListener>();
    if (!listener) listener = &trigger->object().addComponent<TriggerListener>();
    // 2.3
    listener->SetManager(this, static_cast<int>(i));
  }
}

void ManagerDrmorvane::DetenerCorrutina(const SceneObject& enemigo) { corrutinasActivas.erase(enemigo.handleId()); }

void ManagerDrmorvane::ActivarEnemigo(int indice) {
  // 1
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
  // 3
  if (!info.posicionAparicion) {
    log::warning("Posición de aparición no asignada para el trigger " + std::to_string(indice) +
                 ". Se usará la posición actual del enemigo.");
  } else {
    enemigo->transform().setPosition(info.posicionAparicion->transform().position());
    enemigo->transform().setRotation(info.posicionAparicion->transform().rotation());
  }
  // 4 Every path that switches an enemy first drops its pending switch-off.
  DetenerCorrutina(*enemigo);
  // 5
  enemigo->setActive(true);
  const std::string nombre = NombreDe(info);
  // 6
  if ((info.desactivarTriggerDespuesDeUso || desactivarTriggersPorDefecto) && info.trigger) {
    info.trigger->setEnabled(false);
    log::info("Trigger '" + nombre + "' desactivado");
  }
  // 7
  if (info.activacionInfinita || activacionInfinitaPorDefecto) {
    log::info("Enemigo '" + nombre + "' activado (índice " + std::to_string(indice) + ") - Activación infinita");
    return;
  }
  const float t = info.tiempoActivo > 0 ? info.tiempoActivo : tiempoActivoPredeterminado;
  corrutinasActivas.try_emplace(enemigo->handleId(), *this)
      .first->second.start(DesactivarEnemigoDespuesDeTiempo(enemigo, t), "DesactivarEnemigoDespuesDeTiempo " + enemigo->name());
  log::info("Enemigo '" + nombre + "' activado (índice " + std::to_string(indice) + ") - Se desactivará después de " +
            log::num(t) + " segundos");
}

Routine ManagerDrmorvane::DesactivarEnemigoDespuesDeTiempo(Ref<SceneObject> enemigo, float tiempo) {
  // 1 Game time: a paused game holds every pending switch-off.
  co_await Seconds(tiempo);
  // 2 An enemy destroyed meanwhile ends the wait quietly.
  if (!enemigo) co_return;
  enemigo->setActive(false);
  log::info("Enemigo desactivado después de " + log::num(tiempo) + " segundos");
}

void ManagerDrmorvane::ActivarTriggerManualmente(int indice) {
  if (indice >= 0 && indice < static_cast<int>(configuracionEnemigos.size())) ActivarEnemigo(indice);
  else log::error("Índice de trigger fuera de rango: " + std::to_string(indice));
}

void ManagerDrmorvane::ReactivarTodosTriggers() {
  for (const TriggerInfo& info : configuracionEnemigos) {
    if (!info.trigger) continue;
    info.trigger->setEnabled(true);
    log::info("Trigger '" + NombreDe(info) + "' reactivado");
  }
}

void ManagerDrmorvane::DesactivarEnemigo(int indice) {
  // 1
  if (indice < 0 || indice >= static_cast<int>(configuracionEnemigos.size())) {
    log::error("Índice de configuración fuera de rango: " + std::to_string(indice));
    return;
  }
  // 2
  const TriggerInfo& info = configuracionEnemigos[indice];
  if (!info.enemigo) return;
  // 3
  DetenerCorrutina(*info.enemigo);
  // 4 Whether or not it was active.
  info.enemigo->setActive(false);
  log::info("Enemigo '" + NombreDe(info) + "' desactivado manualmente");
}

void ManagerDrmorvane::DesactivarTodosEnemigos() {
  for (const TriggerInfo& info : configuracionEnemigos) {
    if (!info.enemigo || !info.enemigo->activeSelf()) continue;
    DetenerCorrutina(*info.enemigo);
    info.enemigo->setActive(false);
  }
  log::info("Todos los enemigos han sido desactivados");
}
