/*
 * Maps each action to one key and one pad button and carries that table to and from the settings
 * store as readable names. Loading starts from the defaults and feeds each stored name through a
 * lookup into the setters, which swap bindings instead of overwriting them. Saving writes the
 * whole table back under the same setting names. The lookups turn an enum value into an array
 * position and back, so the order of the arrays matters.
 */
#include "engine/input/bindings.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace eng {
namespace {

// These ids become part of the setting names, as in "KeyWalkForward". Changing one leaves a
// player's stored choice under a name that is no longer read; the display names below can change
// freely.
constexpr std::array<std::string_view, Bindings::kActions> kActionIds{
    "WalkForward", "WalkBack", "WalkLeft", "WalkRight", "Act", "Inventory", "Back"};
constexpr std::array<std::string_view, Bindings::kActions> kActionNames{
    "Walk forward", "Walk back", "Walk left", "Walk right", "Act", "Inventory", "Back"};

// Listed in the order of Key, because the position is the enum value. The names are also what the
// store holds, so a renamed key makes an older stored value unreadable and its action falls back
// to the default.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames{
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Space", "Escape", "Enter",
    "Tab", "Backspace", "Left", "Right", "Up", "Down", "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl",
    "Left Alt", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Back"};

constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kPadNames{
    "A", "B", "X", "Y", "Back", "Guide", "Start", "Left stick", "Right stick", "Left shoulder", "Right shoulder",
    "D-pad up", "D-pad down", "D-pad left", "D-pad right"};

static_assert(kKeyNames.back() == "Back" && kPadNames.back() == "D-pad right", "a name for every key and button");

// The match is exact, case included: "space" does not find "Space".
template <typename T, size_t N>
std::optional<T> fromName(const std::array<std::string_view, N>& names, std::string_view name) {
  const auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return std::nullopt;
  return static_cast<T>(it - names.begin());
}

// The store's string under `setting`, or nothing (with one warning, the value dropped) when it
// holds something else or a name `parse` does not know.
template <typename T, typename Parse>
std::optional<T> stored(Settings& store, const std::string& setting, Parse parse, std::string_view fallback) {
  if (!store.hasKey(setting)) return std::nullopt;
  // Handed to getString as its default. The setting is known to exist here, so getting this text
  // back means the value is not a string.
  static const std::string kNotText = "\x01";
  const std::string name = store.getString(setting, kNotText);
  std::optional<T> value = name == kNotText ? std::nullopt : parse(name);
  if (value) return value;
  log::warning(fmt::format("Settings: \"{}\" {}; the default \"{}\" is used", setting,
                           name == kNotText ? "is not a name" : fmt::format("names no key or button to bind (\"{}\")", name),
                           fallback));
  // With the entry gone, the next load stops at hasKey and does not warn again.
  store.deleteKey(setting);
  store.save();
  return std::nullopt;
}

}  // namespace

// Both lists follow the order of Action. No key or button appears twice, which the swaps in the
// setters depend on.
Bindings::Bindings()
    : keys_{Key::W, Key::S, Key::A, Key::D, Key::E, Key::Tab, Key::Escape},
      buttons_{PadButton::DPadUp, PadButton::DPadDown, PadButton::DPadLeft, PadButton::DPadRight,
               PadButton::A, PadButton::Y, PadButton::B} {}

std::string Bindings::keySetting(Action a) { return fmt::format("Key{}", kActionIds[index(a)]); }
std::string Bindings::buttonSetting(Action a) { return fmt::format("Pad{}", kActionIds[index(a)]); }

// Keys are bindable unless listed here, so a new key with a fixed meaning must be added to the
// cases.
bool Bindings::bindable(Key key) {
  switch (key) {
    case Key::Unknown:
    case Key::Count:
    case Key::Back:
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
      return false;
    default:
      return true;
  }
}

Bindings Bindings::load(Settings& store) {
  Bindings b;
  const Bindings defaults;
  // Read one by one onto the defaults, so that a stored table that gives one key to two actions
  // still ends with every key doing one thing.
  for (size_t i = 0; i < kActions; ++i) {
    const auto a = static_cast<Action>(i);
    // "Left" and "Unknown" are names in the table but not bindable keys, so the parser turns them
    // down and they are dropped like any unknown name.
    const auto key = stored<Key>(
        store, keySetting(a), [](std::string_view n) { auto k = keyFromName(n); return k && bindable(*k) ? k : std::nullopt; },
        keyName(defaults.key(a)));
    // If the store gives S to both WalkForward and WalkBack, the first pass makes forward S and
    // back W. The second gives S to back and hands W to forward, so the later action wins and both
    // still have a key.
    if (key) b.setKey(a, *key);
    const auto button = stored<PadButton>(store, buttonSetting(a), padButtonFromName, padButtonName(defaults.button(a)));
    if (button) b.setButton(a, *button);
  }
  return b;
}

// Defaults are written out too, so after a save the player keeps these bindings even if the
// built-in defaults change.
void Bindings::save(Settings& store) const {
  for (size_t i = 0; i < kActions; ++i) {
    const auto a = static_cast<Action>(i);
    store.setString(keySetting(a), std::string(keyName(key(a))));
    store.setString(buttonSetting(a), std::string(padButtonName(button(a))));
  }
  store.save();
}

bool Bindings::setKey(Action a, Key key) {
  if (!bindable(key)) return false;
  // The previous owner gets the key that this action gives up. From the defaults, giving S to
  // WalkForward leaves WalkBack with W. This must happen before the next line overwrites the old
  // key; if the action already has the key, nothing changes.
  if (const auto other = actionOf(key)) keys_[index(*other)] = keys_[index(a)];
  keys_[index(a)] = key;
  return true;
}

void Bindings::setButton(Action a, PadButton button) {
  if (button >= PadButton::Count) return;
  if (const auto other = actionOf(button)) buttons_[index(*other)] = buttons_[index(a)];
  buttons_[index(a)] = button;
}

// Returns the first match, which is the sole one as long as changes go through setKey.
std::optional<Action> Bindings::actionOf(Key key) const {
  const auto it = std::find(keys_.begin(), keys_.end(), key);
  return it == keys_.end() ? std::nullopt : std::optional(static_cast<Action>(it - keys_.begin()));
}

std::optional<Action> Bindings::actionOf(PadButton button) const {
  const auto it = std::find(buttons_.begin(), buttons_.end(), button);
  return it == buttons_.end() ? std::nullopt : std::optional(static_cast<Action>(it - buttons_.begin()));
}

std::string_view actionName(Action a) { return a < Action::Count ? kActionNames[static_cast<size_t>(a)] : "?"; }
std::string_view keyName(Key key) { return key < Key::Count ? kKeyNames[static_cast<size_t>(key)] : "Unknown"; }
std::optional<Key> keyFromName(std::string_view name) { return fromName<Key>(kKeyNames, name); }
std::string_view padButtonName(PadButton b) { return b < PadButton::Count ? kPadNames[static_cast<size_t>(b)] : "?"; }
std::optional<PadButton> padButtonFromName(std::string_view name) { return fromName<PadButton>(kPadNames, name); }

}  // namespace eng
