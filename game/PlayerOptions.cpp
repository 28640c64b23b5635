/*
 * Reads and writes the player's options in the global settings store, checking stored values
 * before they are used. Bad entries share one path: drop logs a warning, deletes the key and
 * saves, and the reader falls back to a default, so even a read can change the store. Writers save
 * at once; only writeLanguage also applies its value to the running game.
 */
#include "game/PlayerOptions.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/texts.h"
#include "engine/platform/locale.h"

using eng::Settings;

namespace options {

namespace {

// `fallback` is just text for the warning; the caller supplies the real default. With the key
// deleted, the next read takes the default without warning again.
void drop(Settings& store, const char* key, const std::string& why, const std::string& fallback) {
  eng::log::warning(fmt::format("Settings: \"{}\" {}; the default {} is used", key, why, fallback));
  store.deleteKey(key);
  store.save();
}

}  // namespace

bool isSet(const Range& option) {
  Settings& store = Settings::global();
  if (!store.hasKey(option.key)) return false;
  // NaN marks an entry that can't be read as a number. It has to be caught before the range test,
  // where both comparisons would be false and let it through.
  const float v = store.getFloat(option.key, NAN);
  if (std::isnan(v)) {
    drop(store, option.key, "is not a decimal number", eng::log::num(option.fallback));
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

// Clamping keeps a value such as 1.5 for a range of 0 to 1 from being dropped by the next isSet;
// it is stored as 1.
void write(const Range& option, float value) {
  Settings& store = Settings::global();
  store.setFloat(option.key, std::clamp(value, option.min, option.max));
  store.save();
}

bool read(const Switch& option) {
  Settings& store = Settings::global();
  if (!store.hasKey(option.key)) return option.fallback;
  // INT_MIN marks an unreadable entry, so the warning can tell it from a wrong number such as 2.
  const int v = store.getInt(option.key, INT_MIN);
  if (v == 0 || v == 1) return v == 1;
  drop(store, option.key, v == INT_MIN ? "is not a whole number" : fmt::format("holds {}, not 0 or 1", v),
       option.fallback ? "1" : "0");
  return option.fallback;
}

void write(const Switch& option, bool on) {
  Settings& store = Settings::global();
  store.setInt(option.key, on ? 1 : 0);
  store.save();
}

std::string readLanguage() {
  Settings& store = Settings::global();
  if (store.hasKey(kLanguage)) {
    // The control character stands for an entry that can't be read as text and picks the wording
    // of the warning below.
    const std::string code = store.getString(kLanguage, "\x01");
    if (eng::texts::shipped(code)) return code;
    const std::string fallback = eng::texts::languageOfLocale(eng::systemLocale());
    drop(store, kLanguage, code == "\x01" ? "is not a language's code" : fmt::format("names no language with texts (\"{}\")", code),
         fallback);
    return fallback;
  }
  // The system's language is not stored, so it is looked up on each read until the player chooses
  // one.
  return eng::texts::languageOfLocale(eng::systemLocale());
}

void writeLanguage(const std::string& code) {
  Settings& store = Settings::global();
  store.setString(kLanguage, code);
  store.save();
  eng::texts::setLanguage(code);
}

eng::KeyBindings readKeys() {
  Settings& store = Settings::global();
  // Starts from the default bindings; an action with a missing or dropped setting keeps its own.
  eng::KeyBindings keys;
  const eng::KeyBindings defaults;
  for (int a = 0; a < eng::KeyBindings::Count; ++a) {
    const char* setting = kKeySettings[a];
    if (!store.hasKey(setting)) continue;
    const std::string name = store.getString(setting, "\x01");
    const eng::Key key = eng::keyNamed(name);
    const std::string fallback(eng::keyName(defaults.keys[a]));
    if (key == eng::Key::Unknown) {
      drop(store, setting, name == "\x01" ? "is not a key's name" : fmt::format("names no key (\"{}\")", name), fallback);
      continue;
    }
    bool taken = false;
    // Only earlier actions are compared, so when two settings name the same key the first action
    // gets it and the later setting is dropped.
    for (int b = 0; b < a; ++b) taken |= keys.keys[b] == key;
    if (taken) {
      drop(store, setting, fmt::format("asks for {}, which another action has", name), fallback);
      continue;
    }
    keys.bind(static_cast<eng::KeyBindings::Action>(a), key);
  }
  return keys;
}

void writeKeys(const eng::KeyBindings& keys) {
  Settings& store = Settings::global();
  // Stores every action, defaults included, and saves once after the last.
  for (int a = 0; a < eng::KeyBindings::Count; ++a) store.setString(kKeySettings[a], std::string(eng::keyName(keys.keys[a])));
  store.save();
}

}  // namespace options
