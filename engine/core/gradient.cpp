/*
 * Samples a colour ramp whose colour and alpha come from two independently timed key lists.
 * setKeys sorts both lists; evaluate clamps t and runs the shared sample template once for each
 * list that has keys. readValue fills a separate Gradient from JSON and hands it over only when
 * the whole object has parsed.
 */
#include "engine/core/gradient.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/scene/registry.h"

namespace eng {

namespace {

template <class Key>
void sortByTime(std::vector<Key>& keys) {
  // Stable, so keys that share a time keep the order they were given in.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Outside the keys the end key's value holds; inside, the key at or after t decides, blended
// with the one before it unless the mode is fixed.
template <class Key, class Value, class Lerp>
Value sample(const std::vector<Key>& keys, float t, Gradient::Mode mode, Value (*get)(const Key&),
             Lerp lerp) {
  // Reads front and back at once, so keys must be sorted and not empty; evaluate skips the call
  // for an empty list. A single key answers here for every t.
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  auto next = std::lower_bound(keys.begin(), keys.end(), t,
                               [](const Key& k, float time) { return k.time < time; });
  // With keys at 0, 0.5 and 1, t = 0.6 makes next the key at 1, and fixed mode returns that key's
  // value whole.
  if (mode == Gradient::Mode::Fixed || next->time == t) return get(*next);
  const Key& prev = *(next - 1);
  // prev lies before t and next after it, so the divisor is above zero even where other keys share
  // a time. Between keys at 0.5 and 1, t = 0.6 gives f = 0.2.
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
  // The single alpha key holds 1 over the whole ramp, so the alphas of from and to play no part.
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
  // Overwrites whatever alpha the colour blend produced.
  c.a = alphaKeys_.empty() ? 1.f : sample(alphaKeys_, t, mode, alphaOf, [](float a, float b, float f) {
    return a + (b - a) * f;
  });
  return c;
}

std::string readValue(const nlohmann::json& j, Gradient& out, LoadContext& ctx) {
  if (!j.is_object()) return "expected a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}";
  Gradient g;
  if (auto m = j.find("mode"); m != j.end()) {
    // A mode that is not a string equals neither word, so it ends in the error as well.
    if (*m == "fixed") g.mode = Gradient::Mode::Fixed;
    else if (*m != "blend") return "gradient mode: expected \"blend\" or \"fixed\", found " + m->dump();
  }
  auto keyTime = [](const nlohmann::json& k, float& t) {
    auto it = k.find("time");
    if (it == k.end() || !it->is_number()) return false;
    t = it->get<float>();
    return true;
  };
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  if (auto list = j.find("colorKeys"); list != j.end()) {
    if (!list->is_array()) return "colorKeys: expected a list";
    for (size_t i = 0; i < list->size(); ++i) {
      const auto& k = (*list)[i];
      GradientColorKey key;
      if (!k.is_object() || !keyTime(k, key.time) || !k.contains("color"))
        return "colorKeys item " + std::to_string(i) + ": expected {\"time\": t, \"color\": colour}";
      // The const operator[] needs an existing key, which the contains test above ensures.
      std::string e = readValue(k["color"], key.color, ctx);
      if (!e.empty()) return "colorKeys item " + std::to_string(i) + ": " + e;
      colors.push_back(key);
    }
  }
  if (auto list = j.find("alphaKeys"); list != j.end()) {
    if (!list->is_array()) return "alphaKeys: expected a list";
    for (size_t i = 0; i < list->size(); ++i) {
      const auto& k = (*list)[i];
      GradientAlphaKey key;
      if (!k.is_object() || !keyTime(k, key.time) || !k.contains("alpha") || !k["alpha"].is_number())
        return "alphaKeys item " + std::to_string(i) + ": expected {\"time\": t, \"alpha\": a}";
      key.alpha = k["alpha"].get<float>();
      alphas.push_back(key);
    }
  }
  g.setKeys(std::move(colors), std::move(alphas));
  out = std::move(g);
  return {};
}

}  // namespace eng
