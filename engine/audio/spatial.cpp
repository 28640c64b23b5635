/*
 * Works out, without any state, how loud a voice is at the listener and where it comes from.
 * spatialMix starts from the clamped volume, then applies rolloffGain and the direction in
 * proportion to the voice's blend.
 */
#include "engine/audio/spatial.h"

#include <algorithm>
#include <cmath>

namespace eng {

float rolloffGain(Rolloff rolloff, float minDistance, float maxDistance, float distance) {
  minDistance = std::max(minDistance, 1e-3f);
  maxDistance = std::max(maxDistance, minDistance);
  if (!(distance > minDistance)) return 1.f;
  if (rolloff == Rolloff::Linear) {
    if (maxDistance <= minDistance) return 0.f;
    return 1.f - std::clamp((distance - minDistance) / (maxDistance - minDistance), 0.f, 1.f);
  }
  // With min 2 and max 5, a sound 10 away gets 2 / 5 = 0.4, the same as at 5.
  return minDistance / std::min(distance, maxDistance);
}

SpatialMix spatialMix(const VoiceSettings& s, const Vec3& source, const Vec3& listener, const Quat& listenerRotation) {
  const float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
  SpatialMix mix;
  mix.gain = std::clamp(s.volume, 0.f, 1.f);
  if (blend <= 0.f) return mix;

  const Vec3 offset = source - listener;
  const float distance = glm::length(offset);
  const float rolloff = rolloffGain(s.rolloff, s.minDistance, s.maxDistance, distance);
  // A roll-off of 0.4 at blend 0.5 gives a factor of 0.7.
  mix.gain *= 1.f + (rolloff - 1.f) * blend;

  if (distance > 1e-4f) {
    const Vec3 local = glm::inverse(listenerRotation) * (offset / distance);
    const Vec3 towards = kForward + (local - kForward) * blend;
    const float len = glm::length(towards);
    // A source straight behind at blend 0.5 cancels to zero length; it then stays straight ahead,
    // as does one at the listener's own position.
    if (len > 1e-4f) mix.direction = towards / len;
  }
  return mix;
}

}  // namespace eng
