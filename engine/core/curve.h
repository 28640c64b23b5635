#pragma once
#include <initializer_list>
#include <vector>

namespace eng {

// One key of a curve: its value at a time, with the slopes that arrive at it (in) and leave
// it (out).
struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// A designer's animation curve: cubic Hermite segments between keys, held at the first and
// last key's value outside them. An empty curve is 0 everywhere.
class Curve {
 public:
  Curve() = default;
  Curve(std::initializer_list<CurveKey> keys);
  explicit Curve(std::vector<CurveKey> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static Curve linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1) with flat ends.
  static Curve easeInOut(float t0, float v0, float t1, float v1);

  float evaluate(float time) const;
  float operator()(float time) const { return evaluate(time); }

  // Keeps the keys in time order; a key at an existing time replaces it.
  void addKey(const CurveKey& key);
  const std::vector<CurveKey>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

  float startTime() const { return keys_.empty() ? 0.f : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace eng
