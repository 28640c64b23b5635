#pragma once
#include <array>
#include <optional>

#include "engine/core/component.h"
#include "engine/input/bindings.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

// The desktop's key rebinding, and the pad's buttons: one row per action with the key and the
// pad button that do it. Choosing a row waits for the next key or pad button, which then does
// that action (the one it did before gets the row's old key); the table is saved at once and
// read by every world that starts after. It builds its own rows when it first wakes, so a menu
// opens it with one object under its canvas and a button calling "Open".
class ControlsPanel : public eng::Component {
 public:
  void Open();
  void Close();
  void ResetBindings();
  // Waits for the key or pad button of this action (a row's button does it).
  void Choose(eng::Action action);

  // For tests and the bot.
  bool open() const;
  std::optional<eng::Action> choosing() const { return choosing_; }
  eng::Button* rowButton(eng::Action a) const { return rows_[static_cast<size_t>(a)].button; }

 protected:
  void onStart() override;
  void onFrame() override;
  void onDisable() override;

 private:
  struct Row {
    eng::Button* button = nullptr;
    eng::Text* key = nullptr;
    eng::Text* pad = nullptr;
  };
  void build();
  eng::Button& addButton(eng::SceneObject& parent, const char* name, eng::Vec2 at, eng::Vec2 size, const char* label,
                         eng::Text** labelOut = nullptr);
  void show();
  void finishChoosing();
  void keep();

  std::array<Row, eng::Bindings::kActions> rows_{};
  eng::Text* hint_ = nullptr;
  eng::SceneObject* box_ = nullptr;
  std::optional<eng::Action> choosing_;
};
