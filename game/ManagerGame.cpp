#include "game/ManagerGame.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/over.h"
#include "engine/render/components/camera.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/scene/scenes.h"
#include "engine/ui/components/image.h"
#include "game/Flashing.h"
#include "game/PlayerOptions.h"
#include "game/AdsManager.h"
#include "game/AudioPlayer.h"
#include "game/HealthDisplay.h"
#include "game/InventoryRecord.h"
#include "game/PlayerControls.h"
#include "game/SoundClips.h"

using namespace eng;

ENG_COMPONENT(ManagerGame) {
  t.field("simpleECG", &ManagerGame::simpleECG);
  t.field("inventory", &ManagerGame::inventory);
  t.field("vida", &ManagerGame::vida);
  t.field("audioPlayer", &ManagerGame::audioPlayer);
  t.field("canvasMenu", &ManagerGame::canvasMenu);
  t.field("canvasGameOver", &ManagerGame::canvasGameOver);
  t.field("joystickPlayerController", &ManagerGame::joystickPlayerController);
  t.field("touchtodesactivate", &ManagerGame::touchtodesactivate);
  t.field("deadEspectra", &ManagerGame::deadEspectra);
  t.field("espectra", &ManagerGame::espectra);
  t.field("botontry", &ManagerGame::botontry);
  t.field("damageEffect", &ManagerGame::damageEffect);
  t.field("fadeSpeed", &ManagerGame::fadeSpeed).above(0);
  t.field("numFlashes", &ManagerGame::numFlashes).atLeast(1).atMost(10);
  t.field("flashSpeed", &ManagerGame::flashSpeed).atLeast(0.05f).atMost(0.5f);
  t.field("maxAlpha", &ManagerGame::maxAlpha).atLeast(0.2f).atMost(1);
  t.field("minAlpha", &ManagerGame::minAlpha).atLeast(0).atMost(0.5f);
  t.field("camaraPlayer", &ManagerGame::camaraPlayer);
  t.field("camaraDead", &ManagerGame::camaraDead);
  t.op("Damage", &ManagerGame::Damage);
  t.op("RestarVida", &ManagerGame::RestarVida);
  t.op("Cura", &ManagerGame::Cura);
  t.op("ReiniciarEscena", &ManagerGame::ReiniciarEscena);
}

void ManagerGame::onStart() {
  // A reloaded level must run again although its game over stopped time.
  world().time().setTimeScale(1);
  // Looking waits for the level's opening sequence to hand over.
  stopLooking();
  // 3.
  vida = 100;
  // 4.
  if (canvasGameOver) canvasGameOver->setActive(false);
  // 5.
  if (!damageEffect)
    if (SceneObject* overlay = world().find("DamageEffect")) damageEffect = overlay->getComponent<Image>();
  if (!damageEffect)
    log::warning("No se encontró el efecto de daño: debe existir una imagen de UI llamada \"DamageEffect\" "
                 "o asignarse al campo damageEffect.");
  // 6.
  applyDamageAlpha(0);
}

bool ManagerGame::dead() const { return vida <= 0 || (inventory && inventory->dead); }

void ManagerGame::Damage(int cantidad) {
  // A dead player takes no more blows: one would start the whole game over again.
  if (dead()) return;
  RestarVida(cantidad);
  // The inventory's `dead` flag silences the killing blow; with no inventory it counts as
  // not set.
  if (!(inventory && inventory->dead)) playSound(sfx::Hurt);
  if (damageEffect) ShowDamageEffect();
}

void ManagerGame::RestarVida(int cantidad) {
  if (dead()) return;
  vida -= cantidad;
  if (simpleECG) simpleECG->RestarVida(cantidad);
  if (vida <= 0) startRoutine(GameOver(3), "GameOver");
}

// Heals 20 points, up to 100: 90 goes to 110 and is cut back to 100. At full health it returns
// before the ECG is told anything.
void ManagerGame::Cura() {
  // 1.
  if (vida >= 100) {
    log::info("la vida esta full");
    return;
  }
  // 2.
  vida += 20;
  if (simpleECG) simpleECG->SumarVida(20);
  // 3.
  if (vida > 100) {
    vida = 100;
    log::info("Sumo mas de 100");
  }
}

Routine ManagerGame::GameOver(int tipoDead) {
  // Every death begins the same way: the player is dead, stopped, and has no controls or look.
  if (inventory) inventory->dead = true;
  if (joystickPlayerController) joystickPlayerController->moveSpeed = 0;
  if (canvasMenu && canvasMenu->activeInHierarchy()) canvasMenu->setActive(false);
  stopLooking();

  switch (tipoDead) {
    case 1:  // The specter's screamer.
      if (!canvasGameOver) {
        co_await NextFrame();
        co_return;
      }
      canvasGameOver->setActive(true);
      // SOFTER SCREAMERS skips the specter's face filling the screen.
      if (deadEspectra && !options::read(options::kSoftScreamers)) deadEspectra->setActive(true);
      if (espectra) espectra->setActive(false);
      co_await Seconds(6);
      break;
    case 2:  // The doctor's timer.
      co_await Seconds(3);
      if (canvasGameOver) canvasGameOver->setActive(true);
      playSound(sfx::GameOver);
      co_await Seconds(3);
      break;
    case 3:  // Health lost.
      co_await Seconds(0.3);
      if (audioPlayer) audioPlayer->audioSource()->Stop();
      playSound(sfx::HealthLost);
      if (camaraDead) camaraDead->setActive(true);
      if (camaraPlayer)
        if (auto* camera = camaraPlayer->getComponent<Camera>()) camera->setEnabled(false);
      co_await Seconds(3);
      if (canvasGameOver) canvasGameOver->setActive(true);
      playSound(sfx::GameOver);
      co_await Seconds(3);
      break;
    default:
      co_await NextFrame();
      co_return;
  }

  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAnyAvailableAd();
  if (botontry) botontry->setActive(true);
  world().time().setTimeScale(0);
  co_await NextFrame();
}

void ManagerGame::ReiniciarEscena() {
  // The switch happens synchronously at the end of this frame.
  world().service<Scenes>().reload();
}

void ManagerGame::ShowDamageEffect() {
  // A new hit starts the flash over from its bright end.
  flashRoutine_.start(FlashDamageEffect(), "FlashDamageEffect");
}

Routine ManagerGame::FlashDamageEffect() {
  // The bright end at once.
  float alpha = maxAlpha;
  applyDamageAlpha(alpha);
  // The flashes, each a fade down and back up; with flashing reduced, at most two, shallow.
  const int flashes = flashing::reduced() ? std::min(numFlashes, kReducedFlashes) : numFlashes;
  const float low = flashing::soften(maxAlpha, minAlpha);
  for (int i = 0; i < flashes; ++i) {
    co_await FadeDamageAlpha(alpha, low);
    co_await FadeDamageAlpha(alpha, maxAlpha);
  }
  // The fade-out at its own speed.
  while (alpha > 0) {
    alpha -= fadeSpeed * world().time().delta();
    applyDamageAlpha(std::max(alpha, 0.f));  // the last step would overshoot below 0
    co_await NextFrame();
  }
  applyDamageAlpha(0);
}

// The first step lands in the frame the fade starts.
Routine ManagerGame::FadeDamageAlpha(float& alpha, float target) {
  const float start = alpha;
  // A half flash with flashing reduced takes at least half the least gap between two flashes.
  co_await Over(flashing::atLeastGap(2 * flashSpeed) / 2, Clock::Game, [&](float t) {
    alpha = start + (target - start) * t;
    applyDamageAlpha(alpha);
  });
}

// Only the alpha moves: the overlay keeps the colour the scene gave it.
void ManagerGame::applyDamageAlpha(float alpha) {
  if (damageEffect) damageEffect->setAlpha(alpha);
}

void ManagerGame::stopLooking() {
  if (!touchtodesactivate) return;
  if (auto* look = touchtodesactivate->getComponent<PlayerLook>()) look->girable = false;
}

void ManagerGame::playSound(int index) {
  // The index is a position in the player's audioClips, so reordering that list changes which
  // sound is heard.
  if (audioPlayer) audioPlayer->PlayAudioByIndex(index);
}
