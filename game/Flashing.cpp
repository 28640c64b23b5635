/*
 * Softens and paces flashes by the player's option, asked for anew on each call.
 */
#include "game/Flashing.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/PlayerOptions.h"

namespace flashing {

bool reduced() { return options::read(options::kReduceFlashing); }

// Reduced, a flash from rest 1 to 0 stops at 1 - 0.35 = 0.65.
float soften(float rest, float flash) { return reduced() ? rest + (flash - rest) * kSwing : flash; }

float atLeastGap(float seconds) { return reduced() ? std::max(seconds, static_cast<float>(kMinGap)) : seconds; }

}  // namespace flashing

bool FlashPacer::mayBegin() {
  if (!flashing::reduced()) return true;
  const double now = world().time().realTime();
  // A refusal leaves last_ alone, so repeated asking cannot postpone the next flash.
  if (now - last_ < flashing::kMinGap) return false;
  last_ = now;
  return true;
}
