#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/routine_scope.h"
#include "game/InventoryRecord.h"

namespace eng {
class Canvas;
struct UiSprite;
}  // namespace eng
class AudioPlayer;
class MenuAnimator;
class RaycastPlayer;

// The level's one inventory. It is the record of what the player holds (`InventoryRecord`: a
// flag per key or tool, the documents, whether the player is dead), it files picked-up items
// into the grid of slots, stacking equal ones, and it opens and closes the panel that is also the
// pause menu. The panel comes and goes through a timed animation, so the toggle is guarded by a
// debounce, a transition lock, an emergency timeout and a once-a-second check that game time has
// not been left stopped. It also switches between the first view and the map view.
class Inventory : public InventoryRecord {
 public:
  static constexpr int kSlots = 20;
  static constexpr float kClickCooldown = 0.7f;  // real seconds between two toggle requests
  static constexpr float kOpenTimeout = 5, kCloseTimeout = 2;

  // Tunable.
  eng::Ref<eng::SceneObject> inventory;  // the panel
  eng::Ref<eng::SceneObject> slotHolder;
  eng::Ref<MenuAnimator> menuAnimator;
  eng::Ref<eng::SceneObject> UIPadre;
  eng::Ref<eng::SceneObject> HandUI;
  eng::Ref<eng::SceneObject> camaraMap;
  eng::Ref<eng::Canvas> firstCanvas;
  eng::Ref<eng::Canvas> canvasMap;
  eng::Ref<eng::SceneObject> camaraPlayer;

  eng::Ref<RaycastPlayer> raycastPlayer;  // the one on the main camera's object, if any
  eng::Ref<AudioPlayer> audioplayer;      // the one on "AudioSFX"

  void ItemAdd() override;
  void AddItem(eng::SceneObject& itemObject, int itemID, const std::string& itemType, const std::string& itemDescripcion,
               std::shared_ptr<eng::UiSprite> itemIcon);
  void Showmenu();
  void SwitchCanvas();
  void EmergencyResumeGame() { ForceResumeGame(); }

  // For tests and the bot.
  bool menuOpen() const { return inventoryEnabled; }
  bool mapShown() const;
  // Whether opening the menu would show it: there is a panel, under an interface that is up (the
  // HUD is hidden through the level's opening).
  bool menuCanShow() const;
  bool transitioning() const { return menuTransitioning; }
  eng::SceneObject* slotObject(int i) const { return i >= 0 && i < static_cast<int>(slot.size()) ? slot[i].get() : nullptr; }

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  void OnMenuOpened();
  void OnMenuClosed();
  void ForceResumeGame();
  eng::Routine TimeScaleSafetyCheck();
  eng::Routine EmergencyTimeout(float timeout);
  void setTapsPaused(bool paused);

  bool inventoryEnabled = false;
  int allSlots = 0;
  std::vector<eng::Ref<eng::SceneObject>> slot;
  bool menuTransitioning = false;
  double lastClickTime = 0;
  float clickCooldown = kClickCooldown;
  eng::RoutineSlot safetyRoutine{*this};
};
