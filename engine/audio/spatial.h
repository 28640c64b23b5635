#pragma once
#include "engine/audio/audio_backend.h"
#include "engine/core/math.h"

namespace eng {

// What a voice sounds like from the listener: the gain after distance roll-off and the
// direction it comes from in the listener's own axes (x right, y up, z ahead; unit length).
struct SpatialMix {
  float gain = 1.f;
  Vec3 direction{0, 0, 1};
};

// Distance attenuation, 1 inside minDistance. The logarithmic curve is min / distance and holds
// its value past maxDistance; the linear one reaches 0 at maxDistance.
float rolloffGain(Rolloff rolloff, float minDistance, float maxDistance, float distance);

// A 2D voice (blend 0) is heard at full volume straight ahead; blending toward 1 brings in the
// roll-off and turns the sound toward where it is.
SpatialMix spatialMix(const VoiceSettings& settings, const Vec3& source, const Vec3& listener,
                      const Quat& listenerRotation);

}  // namespace eng
