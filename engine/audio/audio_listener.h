#pragma once
#include "engine/core/component.h"

namespace eng {

// The ears of the scene, normally on the active camera: sound is heard from its position and
// facing. With several enabled, the last one enabled hears.
class AudioListener : public Component {
 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
