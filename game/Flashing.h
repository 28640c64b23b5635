#pragma once
#include "engine/core/service.h"

// What REDUCE FLASHING (game/PlayerOptions.h) asks of everything in the game that flashes or
// flickers: a flash swings a third as far from where it rests, a flicker wanders slower, and
// all flashes together begin no more often than once in kMinGap, two and a half a second,
// below the three a second past which the accessibility guidelines for the web call a screen
// hazardous. Each source keeps its own manner: a slower, softer flicker.
namespace flashing {

inline constexpr double kMinGap = 0.4;  // seconds of real time between the starts of two flashes
inline constexpr float kSwing = 0.35f;  // the share of a flash's swing that is kept

bool reduced();
// The value a flash takes: `flash` as it is, or moved only kSwing of the way from `rest`.
float soften(float rest, float flash);
// A wait between two changes of light, at least kMinGap when flashing is reduced.
float atLeastGap(float seconds);

}  // namespace flashing

// Where every flash of the game asks before it begins, so that two lamps and the static on one
// screen together still keep to the pace above.
class FlashPacer : public eng::Service {
 public:
  using Service::Service;
  // Always, unless flashing is reduced; then only when kMinGap has passed since the last flash
  // that began here, which this one then becomes.
  bool mayBegin();

 private:
  double last_ = -1e9;
};
