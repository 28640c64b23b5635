/*
 * Shows the movement and action keys and lets the player replace them. The bindings live on the
 * Input service; this panel loads them there at start, edits them in place and saves them after
 * each change. listening_ holds the action waiting for a key, or -1: a Rebind call sets it, and
 * onFrame takes the next key pressed, stores it and clears it.
 */
#include "ui/settings/KeyBindingsPanel.h"

#include <string>

#include "engine/core/texts.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/text.h"
#include "game/PlayerOptions.h"

using namespace eng;

ENG_COMPONENT(KeyBindingsPanel) {
  t.field("keysPanel", &KeyBindingsPanel::keysPanel);
  t.field("keyTexts", &KeyBindingsPanel::keyTexts);
  t.op("ShowKeys", &KeyBindingsPanel::ShowKeys);
  t.op("HideKeys", &KeyBindingsPanel::HideKeys);
  t.op("RebindForward", &KeyBindingsPanel::RebindForward);
  t.op("RebindBack", &KeyBindingsPanel::RebindBack);
  t.op("RebindLeft", &KeyBindingsPanel::RebindLeft);
  t.op("RebindRight", &KeyBindingsPanel::RebindRight);
  t.op("RebindAct", &KeyBindingsPanel::RebindAct);
  t.op("ResetKeys", &KeyBindingsPanel::ResetKeys);
}

void KeyBindingsPanel::onStart() {
  world().service<Input>().bindings = options::readKeys();
  if (keysPanel) keysPanel->setActive(false);
  showKeys();
}

void KeyBindingsPanel::showKeys() {
  const KeyBindings& keys = world().service<Input>().bindings;
  // The index is at once the action, its key and its label, so keyTexts must follow the order of
  // the actions. Bounded by both sizes, a short label list is fine.
  for (int a = 0; a < KeyBindings::Count && a < static_cast<int>(keyTexts.size()); ++a)
    if (keyTexts[a]) keyTexts[a]->text = a == listening_ ? tr("keys.press") : std::string(keyName(keys.keys[a]));
}

void KeyBindingsPanel::ShowKeys() {
  listening_ = -1;
  showKeys();
  if (keysPanel) keysPanel->setActive(true);
}

void KeyBindingsPanel::HideKeys() {
  listening_ = -1;
  if (keysPanel) keysPanel->setActive(false);
}

// Works in either order with onFrame. If this runs first, it clears listening_ and onFrame ignores
// the press. If onFrame runs first, say in frame 120, it stamps 120; this call then still sees
// frame 120 and reports the press as used, so the panel stays open.
bool KeyBindingsPanel::Back() {
  // The press that stopped the listening is spent, whichever of us saw it first.
  if (listening_ >= 0 || spentBackFrame_ == world().frame()) {
    spentBackFrame_ = world().frame();
    listen(-1);
    return true;
  }
  if (!keysPanel || !keysPanel->activeInHierarchy()) return false;
  HideKeys();
  return true;
}

void KeyBindingsPanel::listen(int action) {
  listening_ = action;
  showKeys();
}

// Any pending rebind is dropped first, so the next key pressed is not bound over the restored
// defaults.
void KeyBindingsPanel::ResetKeys() {
  listening_ = -1;
  world().service<Input>().bindings = KeyBindings();
  options::writeKeys(world().service<Input>().bindings);
  showKeys();
}

void KeyBindingsPanel::onFrame() {
  if (listening_ < 0) return;
  Input& input = world().service<Input>();
  const Key key = input.keyThatWentDown();
  if (key == Key::Unknown) return;
  // Escape and the back button leave menus; they are never bound.
  if (key == Key::Escape || key == Key::Back) {
    // Stamped so that Back, if called later in this frame, does not also close the panel.
    spentBackFrame_ = world().frame();
  } else {
    input.bindings.bind(static_cast<KeyBindings::Action>(listening_), key);
    options::writeKeys(input.bindings);
  }
  listening_ = -1;
  showKeys();
}
