/*
 * Runs the comfort page: four on/off switches and a language that steps through a list. The
 * switches are not cached here; each action writes to the player options, notifies every
 * ComfortListener found in the world, and then redraws the labels from what is stored. The
 * language goes through its own write and notifies no listener from here.
 */
#include "ui/settings/ComfortOptionsPanel.h"

#include <algorithm>

#include "engine/core/texts.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/text.h"
#include "game/ComfortListener.h"
#include "game/PlayerOptions.h"

using namespace eng;

ENG_COMPONENT(ComfortOptionsPanel) {
  t.field("comfortPanel", &ComfortOptionsPanel::comfortPanel);
  t.field("languageText", &ComfortOptionsPanel::languageText);
  t.field("reduceFlashingText", &ComfortOptionsPanel::reduceFlashingText);
  t.field("arachnophobiaText", &ComfortOptionsPanel::arachnophobiaText);
  t.field("softScreamersText", &ComfortOptionsPanel::softScreamersText);
  t.field("leftHandedText", &ComfortOptionsPanel::leftHandedText);
  t.op("ShowComfort", &ComfortOptionsPanel::ShowComfort);
  t.op("HideComfort", &ComfortOptionsPanel::HideComfort);
  t.op("NextLanguage", &ComfortOptionsPanel::NextLanguage);
  t.op("ToggleReduceFlashing", &ComfortOptionsPanel::ToggleReduceFlashing);
  t.op("ToggleArachnophobia", &ComfortOptionsPanel::ToggleArachnophobia);
  t.op("ToggleSoftScreamers", &ComfortOptionsPanel::ToggleSoftScreamers);
  t.op("ToggleLeftHanded", &ComfortOptionsPanel::ToggleLeftHanded);
  t.op("ResetComfort", &ComfortOptionsPanel::ResetComfort);
}

namespace {

// Labels get a text key rather than finished text, so they follow a change of language without
// being set again.
void show(const Ref<Text>& label, bool on, const char* onKey, const char* offKey) {
  if (label) label->setKey(on ? onKey : offKey);
}

// The new value is stored before any listener is called, so a listener that reads the option back
// sees the change. Callers redraw the labels themselves afterwards.
void flip(World& world, const options::Switch& option) {
  options::write(option, !options::read(option));
  for (ComfortListener* listener : world.findComponents<ComfortListener>(true)) listener->ComfortChanged();
}

}  // namespace

void ComfortOptionsPanel::onStart() {
  if (comfortPanel) comfortPanel->setActive(false);
  showSwitches();
}

// Reads every switch from the options each time, so it can be called after any change, or just
// before the page is shown, without tracking what changed. Missing labels are skipped.
void ComfortOptionsPanel::showSwitches() {
  // The language's own label names it in itself ("IDIOMA: ESPAÑOL"), so it follows by its key.
  if (languageText) languageText->setKey("settings.language");
  show(reduceFlashingText, options::read(options::kReduceFlashing), "settings.reduce_flashing.on", "settings.reduce_flashing.off");
  show(arachnophobiaText, options::read(options::kArachnophobia), "settings.arachnophobia.on", "settings.arachnophobia.off");
  show(softScreamersText, options::read(options::kSoftScreamers), "settings.soft_screamers.on", "settings.soft_screamers.off");
  show(leftHandedText, options::read(options::kLeftHanded), "settings.left_handed.on", "settings.left_handed.off");
}

void ComfortOptionsPanel::ShowComfort() {
  showSwitches();
  if (comfortPanel) comfortPanel->setActive(true);
}

void ComfortOptionsPanel::HideComfort() {
  if (comfortPanel) comfortPanel->setActive(false);
}

void ComfortOptionsPanel::NextLanguage() {
  // The list must hold at least one language, since front() is taken on wrap-around.
  const std::vector<std::string>& all = texts::languages();
  auto at = std::find(all.begin(), all.end(), texts::language());
  // Of three languages, the first leads to the second and the third back to the first. A current
  // language that is not in the list also leads to the first. The end test comes before at + 1,
  // which would be invalid on the end iterator.
  const std::string next = (at == all.end() || at + 1 == all.end()) ? all.front() : *(at + 1);
  // Every label with a key shows the new language in the frame it is drawn next.
  options::writeLanguage(next);
}

// All four switches are written before the listeners are called, so each listener is told once and
// sees the complete reset, not a mixture of old and new values.
void ComfortOptionsPanel::ResetComfort() {
  for (const options::Switch* option : {&options::kReduceFlashing, &options::kArachnophobia, &options::kSoftScreamers,
                                        &options::kLeftHanded})
    options::write(*option, option->fallback);
  for (ComfortListener* listener : world().findComponents<ComfortListener>(true)) listener->ComfortChanged();
  showSwitches();
}

void ComfortOptionsPanel::ToggleReduceFlashing() {
  flip(world(), options::kReduceFlashing);
  showSwitches();
}

void ComfortOptionsPanel::ToggleArachnophobia() {
  flip(world(), options::kArachnophobia);
  showSwitches();
}

void ComfortOptionsPanel::ToggleSoftScreamers() {
  flip(world(), options::kSoftScreamers);
  showSwitches();
}

void ComfortOptionsPanel::ToggleLeftHanded() {
  flip(world(), options::kLeftHanded);
  showSwitches();
}
