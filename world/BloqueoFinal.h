#pragma once
#include "engine/core/component.h"

class Inventory;
class UIBarraNegraAnimacion;

// The way out of the asylum: anything entering its trigger loads the closing scene once the
// player holds all four of Dr. Morvane's documents, and otherwise tells what is missing.
class BloqueoFinal : public eng::Component {
 public:
  // Tunable.
  eng::Ref<Inventory> inventory;
  eng::Ref<UIBarraNegraAnimacion> uIBarraNegraAnimacion;

  // What an entry does with the number of documents held; each entry tests it afresh.
  void ComprobarDocumentos(int documentos);

 protected:
  // Any collider entering: no tag test.
  void onTriggerEnter(eng::Collider& other) override;
};
