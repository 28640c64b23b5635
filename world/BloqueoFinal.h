#pragma once
#include "engine/core/component.h"

class UIBarraNegraAnimacion;

// The way out of the asylum: anything entering its trigger loads the closing scene once the
// player holds all four of Dr. Morvane's documents, and otherwise tells what is missing.
//
// The inventory, whose `Documents` an entry hands to ComprobarDocumentos, joins as the
// `inventory` field once it exists; until then an entry has no count to test and does nothing.
class BloqueoFinal : public eng::Component {
 public:
  // Tunable.
  eng::Ref<UIBarraNegraAnimacion> uIBarraNegraAnimacion;

  // What an entry does with the number of documents held; each entry tests it afresh.
  void ComprobarDocumentos(int documentos);
};
