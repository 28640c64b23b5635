/*
 * Evaluates a ramp whose colour and alpha are sampled separately and joined at the end. setKeys
 * sorts both lists, which the binary search in sample relies on, and evaluate calls sample only
 * for a list that has keys.
 */
#include "engine/core/gradient.h"

#include <algorithm>

namespace eng {

namespace {

template <class Key>
void sortByTime(std::vector<Key>& keys) {
  // Stable, so keys sharing a time stay in the order they were given.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Outside the keys the end key's value holds; inside, the key at or after t decides, blended
// with the one before it unless the mode is fixed.
template <class Key, class Value, class Lerp>
Value sample(const std::vector<Key>& keys, float t, Gradient::Mode mode, Value (*get)(const Key&),
             Lerp lerp) {
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  auto next = std::lower_bound(keys.begin(), keys.end(), t,
                               [](const Key& k, float time) { return k.time < time; });
  // With fixed keys at 0, 0.5 and 1, t = 0.3 gives the value of the key at 0.5.
  if (mode == Gradient::Mode::Fixed || next->time == t) return get(*next);
  const Key& prev = *(next - 1);
  // t lies past prev and before next here, so the divisor is not zero. Keys at 0.2 and 0.6 with t
  // = 0.3 give f = 0.25.
  float f = (t - prev.time) / (next->time - prev.time);
  return lerp(get(prev), get(*next), f);
}

Color colorOf(const GradientColorKey& k) { return k.color; }
float alphaOf(const GradientAlphaKey& k) { return k.alpha; }

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   Mode m)
    : mode(m) {
  setKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::between(const Color& from, const Color& to) {
  // One alpha key is enough: it is both first and last, so its value holds on either side.
  return Gradient({{from, 0.f}, {to, 1.f}}, {{1.f, 0.f}});
}

void Gradient::setKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  sortByTime(colorKeys_);
  sortByTime(alphaKeys_);
}

Color Gradient::evaluate(float t) const {
  t = clamp01(t);
  Color c = colorKeys_.empty() ? Color{}
                               : sample(colorKeys_, t, mode, colorOf, [](Color a, Color b, float f) {
                                   return Color::lerp(a, b, f);
                                 });
  // Replaces whatever alpha the colour keys produced.
  c.a = alphaKeys_.empty() ? 1.f : sample(alphaKeys_, t, mode, alphaOf, [](float a, float b, float f) {
    return a + (b - a) * f;
  });
  return c;
}

}  // namespace eng
