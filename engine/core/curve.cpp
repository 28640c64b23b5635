/*
 * Stores curve keys sorted by time and interpolates between them. The constructors and both
 * factories add keys through addKey, which keeps times distinct and ascending; evaluate's binary
 * search and its division depend on that.
 */
#include "engine/core/curve.h"

#include <algorithm>

namespace eng {

Curve::Curve(std::initializer_list<CurveKey> keys) : Curve(std::vector<CurveKey>(keys)) {}

Curve::Curve(std::vector<CurveKey> keys) {
  for (const auto& k : keys) addKey(k);
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
  // From (0, 0) to (2, 10) the slope is 5. Equal times would divide by zero, so they get 0.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
  return Curve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

Curve Curve::easeInOut(float t0, float v0, float t1, float v1) {
  return Curve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

void Curve::addKey(const CurveKey& key) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const CurveKey& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time)
    *at = key;
  else
    keys_.insert(at, key);
}

float Curve::evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The returns above leave a time strictly between the first and last keys, so both neighbours
  // exist and span is above zero.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const CurveKey& k) { return t < k.time; });
  const CurveKey& a = *(next - 1);
  const CurveKey& b = *next;
  float span = b.time - a.time;
  float s = (time - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs 0 to 1, hence the factor span.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace eng
