#include "game/PlayerOptions.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/settings.h"

using eng::Settings;

namespace options {

namespace {

void drop(Settings& store, const char* key, const std::string& why, const std::string& fallback) {
  eng::log::warning(fmt::format("Settings: \"{}\" {}; the default {} is used", key, why, fallback));
  store.deleteKey(key);
  store.save();
}

}  // namespace

bool isSet(const Range& option) {
  Settings& store = Settings::global();
  if (!store.hasKey(option.key)) return false;
  const float v = store.getFloat(option.key, NAN);
  if (std::isnan(v)) {
    drop(store, option.key, "is not a number", eng::log::num(option.fallback));
    return false;
  }
  if (v < option.min || v > option.max) {
    drop(store, option.key,
         fmt::format("holds {}, outside {} to {}", eng::log::num(v), eng::log::num(option.min), eng::log::num(option.max)),
         eng::log::num(option.fallback));
    return false;
  }
  return true;
}

float read(const Range& option) {
  return isSet(option) ? Settings::global().getFloat(option.key, option.fallback) : option.fallback;
}

void write(const Range& option, float value) {
  Settings& store = Settings::global();
  store.setFloat(option.key, std::clamp(value, option.min, option.max));
  store.save();
}

bool invertLook() {
  Settings& store = Settings::global();
  if (!store.hasKey(kInvertLook)) return false;
  const int v = store.getInt(kInvertLook, INT_MIN);
  if (v == 0 || v == 1) return v == 1;
  drop(store, kInvertLook, v == INT_MIN ? "is not a whole number" : fmt::format("holds {}, not 0 or 1", v), "0");
  return false;
}

void setInvertLook(bool inverted) {
  Settings& store = Settings::global();
  store.setInt(kInvertLook, inverted ? 1 : 0);
  store.save();
}

}  // namespace options
