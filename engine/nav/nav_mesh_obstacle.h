#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

// Shuts the doorway it stands in while it is enabled: paths and agents go round it as round a
// wall. The box (in the object's space, taken when it is enabled) must reach into a gate of the
// navigation mesh, which level maps make at every doorway; it carves nothing elsewhere, and
// says so once. A door enables it when it closes and disables it when it opens.
class NavMeshObstacle : public Component {
 public:
  Vec3 center{0, 1, 0};
  Vec3 size{1, 2, 1};

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  bool shut_ = false;
  bool warned_ = false;
  Vec3 worldCenter_{0}, worldHalf_{0};
};

}  // namespace eng
