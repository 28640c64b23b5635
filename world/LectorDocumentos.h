#pragma once
#include "engine/core/component.h"

namespace eng {
class Text;
}
class InventoryRecord;

// A page of Dr. Morvane's documents on the screen, written into its labels each time it is
// shown: in the close-up, the page of the document just found; in the inventory, with `todas`,
// every page found so far, first found first.
class LectorDocumentos : public eng::Component {
 public:
  // Tunable.
  eng::Ref<InventoryRecord> inventory;
  eng::Ref<eng::Text> titulo;
  eng::Ref<eng::Text> texto;
  bool todas = false;

 protected:
  void onEnable() override;
};
