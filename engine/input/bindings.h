#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input_event.h"

namespace eng {

class Settings;

// What the player does, whatever key or pad button does it.
enum class Action { WalkForward, WalkBack, WalkLeft, WalkRight, Act, Inventory, Back, Count };

// Which key and which pad button do each action. Each is kept in the settings store under a key
// of its own ("KeyAct" = "E", "PadAct" = "A"): a stored value that is no name of a bindable key
// or button is dropped from the store with one warning and that action's default is used, the
// others keep theirs. No key or button does two actions: giving one to an action takes it from
// the action that had it, which gets the one given up.
class Bindings {
 public:
  static constexpr size_t kActions = static_cast<size_t>(Action::Count);

  Bindings();  // the defaults: W S A D walk, E acts, Tab the inventory, Escape back; the pad's d-pad walks, A acts, Y the inventory, B back

  static Bindings load(Settings& store);
  void save(Settings& store) const;

  Key key(Action a) const { return keys_[index(a)]; }
  PadButton button(Action a) const { return buttons_[index(a)]; }
  // False, changing nothing, for a key that cannot be bound (the arrow keys walk whatever the
  // table says, a phone's back button is always back).
  bool setKey(Action a, Key key);
  void setButton(Action a, PadButton button);
  // The action a key or button does, if any.
  std::optional<Action> actionOf(Key key) const;
  std::optional<Action> actionOf(PadButton button) const;

  static bool bindable(Key key);
  // "KeyWalkForward", "PadWalkForward".
  static std::string keySetting(Action a);
  static std::string buttonSetting(Action a);

 private:
  static size_t index(Action a) { return static_cast<size_t>(a); }
  std::array<Key, kActions> keys_;
  std::array<PadButton, kActions> buttons_;
};

// The names players see and the store keeps: "W", "Space", "F5"; "A", "Start", "D-pad up".
std::string_view actionName(Action a);  // "Walk forward"
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);
std::string_view padButtonName(PadButton button);
std::optional<PadButton> padButtonFromName(std::string_view name);

}  // namespace eng
