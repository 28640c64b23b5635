// Reading the curves and gradients that components declare as tunable fields.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/scene/registry.h"

namespace eng {

// Keys gather in a local list and `out` is assigned only after all of them have passed, so a bad
// key leaves the caller's curve as it was.
std::string readValue(const Json& j, Curve& out, LoadContext&) {
  if (!j.is_array()) return "expected a list of curve keys [time, value, inTangent, outTangent]";
  std::vector<CurveKey> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& k = j[i];
    // The array and size tests come first. [0, 1] gives time and value, [0, 1, 2, 2] adds both
    // tangents, and three numbers are refused because one tangent would lack its partner.
    bool ok = k.is_array() && (k.size() == 2 || k.size() == 4) &&
              std::all_of(k.begin(), k.end(), [](const nlohmann::json& v) { return v.is_number(); });
    if (!ok)
      return "curve key " + std::to_string(i) + " is " + k.dump() +
             ", expected [time, value] or [time, value, inTangent, outTangent]";
    CurveKey key{k[0].get<float>(), k[1].get<float>()};
    // A key of two numbers keeps the tangents that CurveKey starts with.
    if (k.size() == 4) {
      key.inTangent = k[2].get<float>();
      key.outTangent = k[3].get<float>();
    }
    keys.push_back(key);
  }
  out = Curve(std::move(keys));
  return {};
}

// Works on a local Gradient, so a failure leaves `out` untouched. Both key lists may be left out.
std::string readValue(const Json& j, Gradient& out, LoadContext& ctx) {
  if (!j.is_object()) return "expected a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}";
  Gradient g;
  if (auto m = j.find("mode"); m != j.end()) {
    // "blend" and a missing mode both keep the mode a new Gradient starts with.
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
      // The contains test must run before k["color"]: indexing a const object requires the key to
      // be there.
      if (!k.is_object() || !keyTime(k, key.time) || !k.contains("color"))
        return "colorKeys item " + std::to_string(i) + ": expected {\"time\": t, \"color\": colour}";
      // The overload for a colour does the reading; its message gets the item's number in front.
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
