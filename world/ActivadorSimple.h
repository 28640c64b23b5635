#pragma once
#include "engine/core/component.h"
#include "engine/core/routine_scope.h"

// A one-shot trigger: the player walking in shows a hidden object (a scare, a light, an
// event), which may hide again after a while; the trigger may remove itself once fired.
class ActivadorSimple : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::SceneObject> objetoActivable;  // hidden before the first frame
  float tiempoActivo = 10;                     // seconds of game time shown, when hidden again
  bool desactivarAutomaticamente = true;
  bool destruirTrigger = true;

  void ActivarObjeto();

  bool fired() const { return yaActivado; }

 protected:
  void onStart() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  eng::Routine OcultarTrasTiempo();

  eng::RoutineSlot temporizador{*this};
  bool yaActivado = false;
};
