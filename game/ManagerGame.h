#pragma once
#include "engine/core/component.h"
#include "engine/core/routine_scope.h"
#include "engine/core/routine.h"

namespace eng {
class Image;
}
class AudioPlayer;
class HealthDisplay;
class InventoryRecord;
class PlayerWalk;

// The level's game manager (on "Manager"): the player's health, the damage the enemies deal,
// first-aid healing, and the game over that ends with the retry button and stopped time.

class ManagerGame : public eng::Component {
 public:
  // Tunable.
  eng::Ref<HealthDisplay> simpleECG;  // the heart monitor
  int vida = 100;
  eng::Ref<AudioPlayer> audioPlayer;
  eng::Ref<eng::SceneObject> canvasMenu;
  eng::Ref<eng::SceneObject> canvasGameOver;
  eng::Ref<InventoryRecord> inventory;  // its `dead` flag marks the player as dead; optional

  eng::Ref<PlayerWalk> joystickPlayerController;
  // The object carrying the player's look (its TouchCameraRotation).
  eng::Ref<eng::SceneObject> touchtodesactivate;
  eng::Ref<eng::SceneObject> deadEspectra;
  eng::Ref<eng::SceneObject> espectra;
  eng::Ref<eng::SceneObject> botontry;
  // The full-screen red overlay; the image named "DamageEffect" when not set.
  eng::Ref<eng::Image> damageEffect;
  float fadeSpeed = 1.5f;  // alpha per second of the last fade-out
  int numFlashes = 4;      // 1..10
  static constexpr int kReducedFlashes = 2;  // the most a hit shows with flashing reduced
  float flashSpeed = 0.2f; // seconds per half flash, 0.05..0.5
  float maxAlpha = 0.8f;   // 0.2..1
  float minAlpha = 0.2f;   // 0..0.5
  eng::Ref<eng::SceneObject> camaraPlayer;
  eng::Ref<eng::SceneObject> camaraDead;

  // Both ignore a player who is already dead (health at or below 0, or the inventory's `dead` set).
  void Damage(int cantidad);
  void RestarVida(int cantidad);
  bool dead() const;
  void Cura();
  // Callers start it on this component: manager.startRoutine(manager.GameOver(2)).
  eng::Routine GameOver(int tipoDead);
  void ReiniciarEscena();

 protected:
  void onStart() override;

 private:
  void playSound(int index);
  void stopLooking();
  void ShowDamageEffect();
  eng::Routine FlashDamageEffect();
  eng::Routine FadeDamageAlpha(float& alpha, float target);
  void applyDamageAlpha(float alpha);

  eng::RoutineSlot flashRoutine_{*this};
};
