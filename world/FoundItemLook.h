#pragma once
#include "engine/core/component.h"

class InventoryRecord;

// A close-up's model that takes on the look of the item just picked up, so that one viewer
// shared by several items (the door keys) shows the very one found, its room's tag and all.
// Each time it is shown it copies the picked-up item's mesh and materials onto its own
// renderer; with no item, or one without a renderer, it keeps its own.
class FoundItemLook : public eng::Component {
 public:
  // Tunable.
  eng::Ref<InventoryRecord> inventory;

 protected:
  void onEnable() override;
};
