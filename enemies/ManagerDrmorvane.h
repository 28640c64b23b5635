#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine_scope.h"

namespace eng {
class Collider;
template <class R>
class RecordBuilder;
}  // namespace eng

class ManagerDrmorvane;

// One activation zone as the level designer fills it in.
struct TriggerInfo {
  std::string nombre;  // for messages only; empty reads "Sin nombre"
  eng::Ref<eng::Collider> trigger;
  eng::Ref<eng::SceneObject> enemigo;
  eng::Ref<eng::SceneObject> posicionAparicion;  // its world position and rotation are the spawn point
  float tiempoActivo = 10;                       // seconds of game time; 0 or less: the manager's default
  bool desactivarTriggerDespuesDeUso = true;
  bool activacionInfinita = false;
  // Beyond the zone's own ways, unset by default: an area the enemy belongs to. The player
  // leaving it puts the enemy away at once and arms the entry's volume again, so that his
  // return brings a fresh appearance.
  eng::Ref<eng::Collider> area;
  static void describe(eng::RecordBuilder<TriggerInfo>& r);
};

// Put on each zone's trigger volume by the manager: the player walking in fires its entry.
class TriggerListener : public eng::Component {
 public:
  void SetManager(ManagerDrmorvane* mgr, int idx);

 protected:
  void onTriggerEnter(eng::Collider& other) override;

 private:
  eng::Ref<ManagerDrmorvane> manager;
  int indice = 0;
};

// Put on each entry's area by the manager: the player walking out puts its enemies away.
class AreaListener : public eng::Component {
 public:
  void Add(ManagerDrmorvane* mgr, int idx);

 protected:
  void onTriggerExit(eng::Collider& other) override;

 private:
  eng::Ref<ManagerDrmorvane> manager;
  std::vector<int> indices;
};

// Makes enemies appear when the player walks into marked zones: each entry's enemy is put at
// its spawn point and switched on, and unless the entry is infinite switched off again after
// its time. Enemies are plain scene objects whose own behaviour starts when they are enabled.
class ManagerDrmorvane : public eng::Component {
 public:
  // Tunable.
  std::vector<TriggerInfo> configuracionEnemigos;
  float tiempoActivoPredeterminado = 10;
  bool desactivarTriggersPorDefecto = true;
  bool activacionInfinitaPorDefecto = false;

  void ActivarTriggerManualmente(int indice);
  void ActivarEnemigo(int indice);
  void ReactivarTodosTriggers();
  void DesactivarEnemigo(int indice);
  void DesactivarTodosEnemigos();
  // The player left entry `indice`'s area.
  void JugadorSalioDelArea(int indice);

  // Whether a timed switch-off of this enemy is pending.
  bool hasPendingDeactivation(const eng::SceneObject& enemigo) const {
    auto it = corrutinasActivas.find(enemigo.handleId());
    return it != corrutinasActivas.end() && it->second.running();
  }

 protected:
  void onStart() override;

 private:
  struct ByHandle {
    bool operator()(const eng::HandleId& a, const eng::HandleId& b) const {
      return a.slot != b.slot ? a.slot < b.slot : a.generation < b.generation;
    }
  };

  void ConfigurarTriggers();
  eng::Routine DesactivarEnemigoDespuesDeTiempo(eng::Ref<eng::SceneObject> enemigo, float tiempo);
  void DetenerCorrutina(const eng::SceneObject& enemigo);
  static std::string NombreDe(const TriggerInfo& info);

  // At most one pending switch-off per enemy, keyed by a checked identity so that an enemy
  // destroyed meanwhile cannot be mistaken for a new one.
  std::map<eng::HandleId, eng::RoutineSlot, ByHandle> corrutinasActivas;
};
