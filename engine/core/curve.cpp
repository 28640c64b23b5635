/*
 * Keeps animation keys sorted by time and evaluates the cubic segment around a requested time. The
 * constructors taking keys, the two builders and the JSON reader all end in addKey, whose ordering
 * and unique times evaluate relies on.
 */
#include "engine/core/curve.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace eng {

Curve::Curve(std::initializer_list<CurveKey> keys) : Curve(std::vector<CurveKey>(keys)) {}

Curve::Curve(std::vector<CurveKey> keys) {
  for (const auto& k : keys) addKey(k);
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the slope is 0; the second key then replaces the first.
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
  // Finds the first key later than time; the end checks above leave a key on either side, so span
  // is above zero.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const CurveKey& k) { return t < k.time; });
  const CurveKey& a = *(next - 1);
  const CurveKey& b = *next;
  float span = b.time - a.time;
  float s = (time - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  // At s = 0 only h00 is 1 and at s = 1 only h01, so the curve meets both keys. Tangents are
  // slopes per unit of time, hence the factor span. From (0, 0) to (2, 10) with flat ends, time 1
  // gives s = 0.5 and a value of 5.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

std::string readValue(const nlohmann::json& j, Curve& out, LoadContext&) {
  if (!j.is_array()) return "expected a list of curve keys [time, value, inTangent, outTangent]";
  std::vector<CurveKey> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& k = j[i];
    bool ok = k.is_array() && (k.size() == 2 || k.size() == 4) &&
              std::all_of(k.begin(), k.end(), [](const nlohmann::json& v) { return v.is_number(); });
    if (!ok)
      return "curve key " + std::to_string(i) + " is " + k.dump() +
             ", expected [time, value] or [time, value, inTangent, outTangent]";
    CurveKey key{k[0].get<float>(), k[1].get<float>()};
    if (k.size() == 4) {
      key.inTangent = k[2].get<float>();
      key.outTangent = k[3].get<float>();
    }
    keys.push_back(key);
  }
  // Assigned only after every key has parsed, so a bad key leaves out as it was.
  out = Curve(std::move(keys));
  return {};
}

}  // namespace eng
