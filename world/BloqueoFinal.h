#pragma once
#include "engine/core/component.h"

// The way out of the asylum: anything entering its trigger loads the closing scene once the
// player holds all four of Dr. Morvane's documents, and otherwise tells what is missing.
//
// Its two references join as their components land: `uIBarraNegraAnimacion` (the message bar)
// and `inventory`, whose `Documents` an entry hands to ComprobarDocumentos. Until the inventory
// exists an entry has no count to test and does nothing.
class BloqueoFinal : public eng::Component {
 public:
  // What an entry does with the number of documents held; each entry tests it afresh.
  void ComprobarDocumentos(int documentos);
};
