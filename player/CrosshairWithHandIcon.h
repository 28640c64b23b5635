#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace eng {
class Animation;
class Image;
}  // namespace eng
class AudioPlayer;
class InventoryRecord;
class ClockHandSensor;
class UIBarraNegraAnimacion;

// How the player acts on the world. Every frame a short ray from the view looks for something
// usable; over one, the plain crosshair gives way to the interaction crosshair and the hand icon.
// Tapping the hand (or E) acts by the target's tag and name: items go into the inventory and are
// shown close up, doors swing, locked blockers ask for their key, the lever frees the washroom,
// the master key opens the hidden passage, and the red button completes the clock puzzle.
class CrosshairWithHandIcon : public eng::Component {
 public:
  // Close-up viewers by kind of item, the positions of `itemsgirando`.
  enum Viewer { kBotiquin, kDocumento, kPalanca, kLlaveMaestra, kLlave, kLinterna, kLinternaUV, kMapa, kViewers };

  // Whether a blocker of this name (tag "DoorBlocked") opens with something the player can
  // find: a key, the special key or the lever. The scene checker asks, so that a misspelt
  // blocker is found before anyone plays.
  static bool opensBlocker(std::string_view name);

  // Tunable.
  eng::Ref<eng::SceneObject> normalCrosshair;
  eng::Ref<eng::SceneObject> interactableCrosshair;
  eng::Ref<eng::SceneObject> handIcon;
  eng::Ref<eng::Image> handIconImage;  // the hand icon's own image when not set
  float maxDistance = 3;
  std::vector<std::string> interactableTags{"Interactable", "Door", "Item", "Switch"};
  std::vector<std::string> interactableLayers;  // layer names; none: the usual ray-cast layers
  bool drawRay = true;
  eng::Color rayColor{1, 0, 0, 1};
  eng::Ref<UIBarraNegraAnimacion> uIBarraNegraAnimacion;
  eng::Ref<InventoryRecord> inventory;
  std::vector<eng::Ref<eng::SceneObject>> itemsgirando;
  eng::Ref<eng::SceneObject> menuUI;
  eng::Ref<eng::SceneObject> touchtodesactivate;
  eng::Ref<eng::SceneObject> botonExitItemsGirando;
  eng::Ref<eng::SceneObject> fondoBotton;
  eng::Ref<eng::SceneObject> botonsettings;
  eng::Ref<eng::SceneObject> escritorio, silla;
  eng::Ref<ClockHandSensor> manecilla1, manecilla2, manecilla3;
  eng::Ref<eng::SceneObject> camaraSillaEvento;
  eng::Ref<eng::SceneObject> LightButton, UVbutton, MapButton;

  eng::Ref<eng::SceneObject> interactuableObject;
  eng::Ref<AudioPlayer> audioplayer;  // the one on "AudioSFX"

  void Interact();
  void Exit3Ditem();
  // The frame's ray and the crosshair and hand it decides; public so that its cost can be timed.
  void UpdateAim();

  // For tests and the bot: whether the hand can be tapped now.
  bool handShown() const { return handShown_; }
  // Whether an item is shown close up, waiting for its exit button.
  bool closeUpShown() const { return botonExitItemsGirando && botonExitItemsGirando->activeSelf(); }

 protected:
  void onStart() override;
  void onFrame() override;
  void onDestroy() override;

 private:
  void TryOpenDoor(bool hasKey);
  eng::Routine EventCamera();
  eng::Routine OpenEscaleras();
  void pickUp(eng::SceneObject& target);
  void showCloseUp(int viewer, bool hideSettings);
  void say(std::string_view key);  // a message of the string tables, on the bar
  void play(int clip);
  void showHand(bool shown);

  bool ready_ = false;
  bool handShown_ = false;
  bool eventosilla = false;
  uint32_t layerMask_ = 0;
  eng::Ref<eng::Animation> animEscritorio, animSilla;
  eng::Color handColor_{1, 1, 1, 1};
  float handAlpha_ = 1;
};
