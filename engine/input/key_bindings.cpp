/*
 * Swaps keys between actions when one is rebound, and turns keys into names and back through a
 * single table, so both directions agree.
 */
#include "engine/input/key_bindings.h"

#include <array>
#include <cctype>

namespace eng {

namespace {
// Entry i names the key whose enum value is i, so the order here must follow Key. The first entry
// is Unknown's empty name.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {
    "", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "SPACE", "ESCAPE", "ENTER", "TAB",
    "BACKSPACE", "LEFT", "RIGHT", "UP", "DOWN", "LEFT SHIFT", "RIGHT SHIFT", "LEFT CTRL", "RIGHT CTRL", "LEFT ALT",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "BACK"};

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

void KeyBindings::bind(Action action, Key key) {
  // Must run before the assignment below, while keys[action] is still the old key: binding S to
  // Forward from the defaults hands W to Back.
  for (Key& bound : keys)
    if (bound == key) bound = keys[action];
  keys[action] = key;
}

std::string_view keyName(Key key) {
  const auto i = static_cast<size_t>(key);
  return i < kNames.size() ? kNames[i] : std::string_view();
}

Key keyNamed(std::string_view name) {
  if (name.empty()) return Key::Unknown;
  for (size_t i = 1; i < kNames.size(); ++i)
    if (sameName(kNames[i], name)) return static_cast<Key>(i);
  return Key::Unknown;
}

}  // namespace eng
