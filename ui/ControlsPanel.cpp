/*
 * Builds and runs the panel where the player gives actions new keys or pad buttons. Clicking a row
 * calls Choose, which marks the action as pending and mutes the game's actions; onFrame then waits
 * for a press, stores it in the input's bindings and saves them. The pending action, choosing_, is
 * the state the methods share, and every way out of a choice goes through finishChoosing, which
 * lifts the mute. show rewrites the labels from the live bindings after each change.
 */
#include "ui/ControlsPanel.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/button.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/text.h"

using namespace eng;

ENG_COMPONENT(ControlsPanel) {
  t.op("Open", &ControlsPanel::Open);
  t.op("Close", &ControlsPanel::Close);
  t.op("ResetBindings", &ControlsPanel::ResetBindings);
}

namespace {

constexpr Vec2 kBoxSize{1000, 840};
constexpr float kFirstRowY = 250, kRowStep = 70;
constexpr Color kBox{0.05f, 0.04f, 0.04f, 0.96f};
constexpr Color kButton{0.32f, 0.09f, 0.07f, 1};
constexpr Color kInk{0.88f, 0.84f, 0.78f, 1};
constexpr Color kDim{0.6f, 0.56f, 0.5f, 1};
constexpr const char* kHint = "Choose an action, then press its new key or pad button.";

Text& addText(World& world, SceneObject& parent, const char* name, Vec2 at, Vec2 size, const std::string& text,
              float fontSize, UiHAlign align, Color color) {
  SceneObject& o = world.createObject(name, &parent.transform());
  RectTransform& rect = rectTransformOf(o);
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  Text& label = o.addComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.horizontalAlignment = align;
  label.verticalAlignment = UiVAlign::Middle;
  label.color = color;
  // Keeps labels from catching clicks meant for the button they lie on.
  label.raycastTarget = false;
  return label;
}

}  // namespace

// Open may come before the start and build the box itself, so it is built here only if that hasn't
// happened.
void ControlsPanel::onStart() {
  if (!box_) build();
}

// Returns the button so that the caller can add its click handler. labelOut may be null; if given,
// it receives the label for later changes of text.
Button& ControlsPanel::addButton(SceneObject& parent, const char* name, Vec2 at, Vec2 size, const char* label, Text** labelOut) {
  SceneObject& o = world().createObject(name, &parent.transform());
  RectTransform& rect = rectTransformOf(o);
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  o.addComponent<Image>().color = kButton;
  Button& button = o.addComponent<Button>();
  button.colors.highlighted = {1.35f, 1.3f, 1.3f, 1};
  button.colors.pressed = {0.7f, 0.7f, 0.7f, 1};
  Text& text = addText(world(), o, "Label", {0, 0}, size, label, 32, UiHAlign::Center, kInk);
  if (labelOut) *labelOut = &text;
  return button;
}

void ControlsPanel::build() {
  box_ = &world().createObject("ControlsBox", &transform());
  RectTransform& rect = rectTransformOf(*box_);
  rect.sizeDelta = kBoxSize;
  box_->addComponent<Image>().color = kBox;
  addText(world(), *box_, "Heading", {0, 350}, {900, 80}, "CONTROLS", 56, UiHAlign::Center, kInk);
  addText(world(), *box_, "KeyHeading", {70, 305}, {260, 40}, "KEY", 26, UiHAlign::Center, kDim);
  addText(world(), *box_, "PadHeading", {330, 305}, {240, 40}, "PAD", 26, UiHAlign::Center, kDim);
  for (size_t i = 0; i < Bindings::kActions; ++i) {
    const auto action = static_cast<Action>(i);
    // Rows go downward from the first: 250, 180, 110 and so on.
    const float y = kFirstRowY - kRowStep * static_cast<float>(i);
    addText(world(), *box_, "Action", {-270, y}, {380, 60}, std::string(actionName(action)), 32, UiHAlign::Left, kInk);
    Row& row = rows_[i];
    // The label starts empty because Open calls show, which fills in the key's name.
    row.button = &addButton(*box_, "Binding", {70, y}, {260, 58}, "", &row.key);
    // The action is captured by value, since the loop's variable is gone by the time of the click.
    row.button->onClick.push_back([this, action] { Choose(action); });
    row.pad = &addText(world(), *box_, "Pad", {330, y}, {240, 60}, "", 30, UiHAlign::Center, kDim);
  }
  hint_ = &addText(world(), *box_, "Hint", {0, -265}, {900, 50}, kHint, 26, UiHAlign::Center, kDim);
  addButton(*box_, "Reset", {-170, -350}, {280, 70}, "RESET").onClick.push_back([this] { ResetBindings(); });
  addButton(*box_, "Close", {170, -350}, {280, 70}, "CLOSE").onClick.push_back([this] { Close(); });
  // Only the box is hidden, not the panel's own object, so Open can simply switch it back on.
  box_->setActive(false);
}

bool ControlsPanel::open() const { return box_ && box_->activeSelf(); }

void ControlsPanel::Open() {
  if (!box_) build();
  box_->setActive(true);
  show();
}

// The choice is ended first, so closing halfway through one doesn't leave the game's actions
// muted. Works before the box is built too.
void ControlsPanel::Close() {
  finishChoosing();
  if (box_) box_->setActive(false);
}

// Switching the panel off in the middle of a choice must lift the mute as well, since onFrame
// won't be there to end it.
void ControlsPanel::onDisable() { finishChoosing(); }

void ControlsPanel::ResetBindings() {
  finishChoosing();
  // A freshly made Bindings holds the defaults; keep then saves them over the player's own.
  world().service<Input>().setBindings(Bindings());
  keep();
}

void ControlsPanel::Choose(Action action) {
  // Choosing the row again lets it be.
  if (choosing_ == action) {
    finishChoosing();
    return;
  }
  // If another row was waiting, this takes its place and the mute simply stays on.
  choosing_ = action;
  // What is pressed now must choose, not act (Escape would close the menu under the panel).
  world().service<Input>().muteActions(true);
  show();
}

void ControlsPanel::onFrame() {
  if (!choosing_ || !open()) return;
  Input& input = world().service<Input>();
  // Keys are tried in the order of the enum, and before the pad: if two go down in one frame, the
  // first in that order wins.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    const auto key = static_cast<Key>(k);
    // A key that can't be bound is passed over and the choice goes on waiting. The Escape case
    // below is reached only if bindable accepts Escape.
    if (!input.keyWentDown(key) || !Bindings::bindable(key)) continue;
    // Escape leaves the row as it was, unless it is going back's own row.
    if (key == Key::Escape && choosing_ != Action::Back) {
      finishChoosing();
      return;
    }
    // The binding and the log line come before finishChoosing, which empties choosing_.
    input.bindings().setKey(*choosing_, key);
    log::info(fmt::format("Controls: {} is now the key \"{}\"", actionName(*choosing_), keyName(key)));
    finishChoosing();
    keep();
    return;
  }
  for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
    const auto button = static_cast<PadButton>(b);
    // The pad has no button for backing out: whichever is pressed becomes the binding.
    if (!input.padButtonWentDown(button)) continue;
    input.bindings().setButton(*choosing_, button);
    log::info(fmt::format("Controls: {} is now the pad's \"{}\"", actionName(*choosing_), padButtonName(button)));
    finishChoosing();
    keep();
    return;
  }
}

void ControlsPanel::finishChoosing() {
  if (!choosing_) return;
  // Cleared before show, so that the row gives its key's name again instead of the question mark.
  choosing_.reset();
  if (Input* input = world().findService<Input>()) input->muteActions(false);
  show();
}

void ControlsPanel::keep() {
  world().service<Input>().bindings().save(Settings::global());
  show();
}

void ControlsPanel::show() {
  const Bindings& bindings = world().service<Input>().bindings();
  for (size_t i = 0; i < Bindings::kActions; ++i) {
    const auto action = static_cast<Action>(i);
    const Row& row = rows_[i];
    // Rows are empty until build has run. It fills key and pad together, so one check covers both.
    if (!row.key) continue;
    // An empty choosing_ equals no action, so without a pending choice each row shows its key.
    row.key->text = choosing_ == action ? "?" : std::string(keyName(bindings.key(action)));
    row.pad->text = std::string(padButtonName(bindings.button(action)));
  }
  if (hint_) hint_->text = choosing_ ? fmt::format("Press the new key or pad button for \"{}\".", actionName(*choosing_)) : kHint;
}
