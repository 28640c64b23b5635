#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

class AudioPlayer;
class InventoryRecord;
class UIBarraNegraAnimacion;

namespace eng {
class Camera;
}

// Acts on whatever a finger taps (down and up, quickly and in place): picks items up, swings doors, reports locked
// ones. It sits on the main camera's object.
class RaycastPlayer : public eng::Component {
 public:
  bool onPausedGame = false;
  eng::Ref<eng::SceneObject> touchedObject;
  float maxDistance = 100;
  eng::LayerMask layerMask = ~(1u << 2);  // every layer but "Ignore Raycast"
  std::vector<std::string> layerNames;     // the scene's choice of layers, replacing the mask
  bool drawRay = true;
  eng::Color rayColor{1, 0, 0, 1};
  eng::Ref<AudioPlayer> audioplayer;
  eng::Ref<UIBarraNegraAnimacion> uIBarraNegraAnimacion;
  eng::Ref<InventoryRecord> inventory;  // takes picked-up items

  eng::SceneObject* GetTouchedObject() const { return touchedObject.get(); }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void ShowMessage(const char* key);  // a message of the string tables, on the bar
  eng::Ref<eng::Camera> camera_;
};
