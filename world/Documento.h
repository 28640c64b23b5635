#pragma once
#include <string>

#include "engine/core/component.h"

// One of Dr. Morvane's classified documents where it lies: the page of the story it holds, by
// its name in content/documents.json. The inventory writes the page into the record when the
// document is picked up.
class Documento : public eng::Component {
 public:
  // Tunable.
  std::string pagina;

 protected:
  // A page the file does not hold is reported as the level starts, not when a player finds it.
  void onStart() override;
};
