#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng {
class Text;
struct UiSprite;
}  // namespace eng
class AudioPlayer;
class ItemCatalogue;
class ManagerGame;

// One square of the inventory grid: the icon and count of the items filed in it. Tapped, it
// shows the item's 3D preview and name in the panel; a first-aid kit also gets its "use" button.
class Slot : public eng::Component {
 public:
  eng::Ref<ManagerGame> managerGame;  // the one on "Manager"
  eng::Ref<eng::SceneObject> item;
  int ID = 0;
  std::string type;
  std::string descripcion;
  bool empty = false;
  std::shared_ptr<eng::UiSprite> icon;
  int quantity = 0;
  eng::Ref<AudioPlayer> audioplayer;  // the one on "AudioSFX"
  std::vector<eng::Ref<eng::SceneObject>> UI3DObjects;

  // Tunable.
  std::shared_ptr<eng::UiSprite> BaseIcon;
  eng::Ref<eng::Text> textItem;
  eng::Ref<eng::SceneObject> useButton;
  eng::Ref<eng::SceneObject> padre3DUI;  // the slot itself when not set
  eng::Ref<eng::Text> quantityText;      // the first label under the slot when not set
  eng::Ref<ItemCatalogue> catalogo;      // the scene's catalogue when not set

  void CheckItems();
  void UseItem();
  void UpdateSlot();
  void ClearSlot();
  void Activate3dUIItem(const std::string& childName);

 protected:
  void onStart() override;
  void onDisable() override;

 private:
  bool findQuantityText();
};
