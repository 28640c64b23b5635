/*
 * Plays a vibration on the first device that accepts it and reports whether one did. A single
 * Rumblers object, made on the first call, keeps the device handles between calls. Each request
 * tries a game controller, then a haptic device, and ends in a log line and false when neither
 * plays.
 */
#include <algorithm>
#include <cstdint>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace eng::application {
namespace {

// The devices are opened on the first buzz and kept for the rest of the run; one that stops
// answering is closed and looked for again next time.
struct Rumblers {
  bool ready = false;
  SDL_GameController* controller = nullptr;
  SDL_Haptic* haptic = nullptr;

  Rumblers() { ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0; }

  bool controllerRumble(float strength, uint32_t ms) {
    if (!controller)
      for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i)
        if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
    if (!controller) return false;
    // Needs strength already clamped to 0..1, as vibrate() does, to fit 16 bits: 0.5 gives 32767.
    const auto level = static_cast<uint16_t>(strength * 0xFFFF);
    if (SDL_GameControllerRumble(controller, level, level, ms) == 0) return true;
    SDL_GameControllerClose(controller);
    controller = nullptr;
    return false;
  }

  bool hapticRumble(float strength, uint32_t ms) {
    if (!haptic && SDL_NumHaptics() > 0) {
      haptic = SDL_HapticOpen(0);
      // SDL plays a rumble only after this setup, so a non-null haptic is one that is ready to
      // play.
      if (haptic && SDL_HapticRumbleInit(haptic) != 0) {
        SDL_HapticClose(haptic);
        haptic = nullptr;
      }
    }
    if (!haptic) return false;
    if (SDL_HapticRumblePlay(haptic, strength, ms) == 0) return true;
    SDL_HapticClose(haptic);
    haptic = nullptr;
    return false;
  }
};

}  // namespace

bool vibrate(float strength, int milliseconds) {
  static Rumblers rumblers;
  strength = std::clamp(strength, 0.f, 1.f);
  // A negative length becomes 0 here; cast directly, -1 would become over four billion
  // milliseconds.
  const auto ms = static_cast<uint32_t>(std::max(milliseconds, 0));
  if (rumblers.ready && (rumblers.controllerRumble(strength, ms) || rumblers.hapticRumble(strength, ms))) return true;
  log::info("Vibration (this device has none)");
  return false;
}

}  // namespace eng::application
