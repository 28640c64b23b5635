/*
 * Shows a list of panels in turn: each is activated, switches its images, fades in if asked, waits
 * its display time and is hidden again. One routine walks the list and awaits the fades, stopping
 * at a menu panel, which it leaves on screen. NextPanel steps from currentIndex by starting the
 * fades itself, and Space reaches it only while isRunning is set. Image states recorded at start
 * are what later restoring goes back to.
 */
#include "ui/menus/SimpleUIManager.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/canvas_group.h"
#include "game/AdsManager.h"

using namespace eng;

void SimpleUIManager::UIPanel::describe(RecordBuilder<UIPanel>& r) {
  r.field("panel", &UIPanel::panel);
  r.field("displayTime", &UIPanel::displayTime);
  r.field("isMenuPanel", &UIPanel::isMenuPanel);
  r.field("useFade", &UIPanel::useFade);
  r.field("fadeInTime", &UIPanel::fadeInTime);
  r.field("fadeOutTime", &UIPanel::fadeOutTime);
  r.field("imagesToActivate", &UIPanel::imagesToActivate);
  r.field("imagesToDeactivate", &UIPanel::imagesToDeactivate);
  r.field("restoreOriginalState", &UIPanel::restoreOriginalState);
  r.field("showAd", &UIPanel::showAd);
  r.field("adDelay", &UIPanel::adDelay);
}

ENG_COMPONENT(SimpleUIManager) {
  t.field("uiPanels", &SimpleUIManager::uiPanels);
  t.field("startOnAwake", &SimpleUIManager::startOnAwake);
  t.field("checkAdsManagerAvailable", &SimpleUIManager::checkAdsManagerAvailable);
  t.op("StartSequence", &SimpleUIManager::StartSequence);
  t.op("NextPanel", &SimpleUIManager::NextPanel);
  t.op("RestartSequence", &SimpleUIManager::RestartSequence);
  t.op("RestoreAllImages", &SimpleUIManager::RestoreAllImages);
}

void SimpleUIManager::onStart() {
  for (const UIPanel& entry : uiPanels)
    for (const auto* list : {&entry.imagesToActivate, &entry.imagesToDeactivate})
      for (const Ref<SceneObject>& image : *list)
        if (image && !originalImageStates.count(image.get())) {
          // Only the first sighting is recorded, so an image listed by several panels has one
          // original state.
          originalImageStates[image.get()] = image->activeInHierarchy();
          // The map's keys are plain pointers; this list of references lets RestoreAllImages test
          // that an image still exists.
          recorded_.push_back(image);
        }
  // Must follow the recording: an image inside a panel would otherwise be recorded as inactive
  // because its parent had just been hidden.
  deactivateAll();
  if (startOnAwake) StartSequence();
}

void SimpleUIManager::onEnable() {
  // A manager in a scene loaded later is enabled past the application's first moments: it
  // starts over one frame after its start did.
  if (startOnAwake && world().time().time() <= 0.1) return;
  deactivateAll();
  routines_.start(StartNextFrame(), "StartSequence");
}

Routine SimpleUIManager::StartNextFrame() {
  co_await NextFrame();
  StartSequence();
}

void SimpleUIManager::onDisable() {
  // The sequence, the fades and a waiting ad all live in this one scope, so disabling drops them
  // together.
  routines_.clear();
  isRunning = false;
}

void SimpleUIManager::onFrame() {
  if (isRunning && world().service<Input>().keyWentDown(Key::Space)) NextPanel();
}

void SimpleUIManager::deactivateAll() {
  for (const UIPanel& entry : uiPanels)
    if (entry.panel) entry.panel->setActive(false);
}

void SimpleUIManager::StartSequence() {
  // Stops the old run first, so two sequences never work through the panels at once. After a menu
  // panel isRunning is already false, and an ad still waiting is kept.
  if (isRunning) {
    routines_.clear();
    isRunning = false;
  }
  if (uiPanels.empty()) return;
  currentIndex = 0;
  isRunning = true;
  routines_.start(Sequence(), "Sequence");
}

Routine SimpleUIManager::Sequence() {
  for (int i = 0; i < static_cast<int>(uiPanels.size()); ++i) {
    currentIndex = i;
    // An entry without a panel is passed over at once, without waiting its display time.
    if (!uiPanels[i].panel) continue;
    co_await FadeIn(i);
    const UIPanel& entry = uiPanels[i];
    // Not awaited, so the delay runs beside the display time: with adDelay 5 and displayTime 3,
    // the ad comes after this panel has begun to leave.
    if (entry.showAd) routines_.start(ShowAdAfter(entry.adDelay), "ShowAd");
    // The loop ends here without a fade-out, so later entries are not reached by it, and Space no
    // longer advances.
    if (entry.isMenuPanel) {
      isRunning = false;
      co_return;
    }
    co_await Seconds(entry.displayTime);
    co_await FadeOut(i);
  }
  isRunning = false;
}

void SimpleUIManager::NextPanel() {
  // On the last panel nothing happens, so it stays up. The cast to int matters for an empty list:
  // 0 >= -1 returns, while an unsigned size minus 1 would wrap to a huge number.
  if (currentIndex >= static_cast<int>(uiPanels.size()) - 1) return;
  // Neither fade is awaited, so the old panel leaves while the new one arrives.
  routines_.start(FadeOut(currentIndex), "FadeOut");
  ++currentIndex;
  routines_.start(FadeIn(currentIndex), "FadeIn");
}

namespace {
// Adds the group when the panel has none, so the fades have an alpha to work on without any setup
// in the scene.
CanvasGroup& groupOf(SceneObject& panel) {
  CanvasGroup* group = panel.getComponent<CanvasGroup>();
  return group ? *group : panel.addComponent<CanvasGroup>();
}
}  // namespace

Routine SimpleUIManager::FadeIn(int index) {
  const UIPanel& entry = uiPanels[index];
  if (!entry.panel) co_return;
  const Ref<SceneObject> panel = entry.panel;
  panel->setActive(true);
  for (const Ref<SceneObject>& image : entry.imagesToActivate)
    if (image) image->setActive(true);
  for (const Ref<SceneObject>& image : entry.imagesToDeactivate)
    if (image) image->setActive(false);
  const Ref<CanvasGroup> group(&groupOf(*panel));
  if (!entry.useFade) {
    // Set even without a fade, since another entry using the same panel may have left its alpha at
    // 0.
    group->alpha = 1;
    co_return;
  }
  const float duration = entry.fadeInTime;
  group->alpha = 0;
  float elapsed = 0;
  // A duration of 0 skips the loop, and with it the division. With 0.5 s and steps of 0.1 s alpha
  // goes 0.2, 0.4 and so on up to 1.
  while (elapsed < duration) {
    elapsed += world().time().delta();
    if (group) group->alpha = std::clamp(elapsed / duration, 0.f, 1.f);
    co_await NextFrame();
  }
  if (group) group->alpha = 1;
}

Routine SimpleUIManager::FadeOut(int index) {
  const UIPanel& entry = uiPanels[index];
  if (!entry.panel) co_return;
  const Ref<SceneObject> panel = entry.panel;
  if (entry.useFade) {
    const Ref<CanvasGroup> group(&groupOf(*panel));
    const float duration = entry.fadeOutTime;
    group->alpha = 1;
    float elapsed = 0;
    while (elapsed < duration) {
      elapsed += world().time().delta();
      // The clamp matters on the last step, where elapsed usually passes the duration and alpha
      // would otherwise fall below 0.
      if (group) group->alpha = 1 - std::clamp(elapsed / duration, 0.f, 1.f);
      co_await NextFrame();
    }
    if (group) group->alpha = 0;
  }
  if (entry.restoreOriginalState) restoreImages(entry);
  // Hidden only after the fade has finished, since deactivating it earlier would cut the fade off
  // from view.
  if (panel) panel->setActive(false);
}

// An image with no recorded state, such as one added to the lists after start, is left as it is.
void SimpleUIManager::restoreImages(const UIPanel& entry) {
  for (const auto* list : {&entry.imagesToActivate, &entry.imagesToDeactivate})
    for (const Ref<SceneObject>& image : *list)
      if (image)
        if (auto it = originalImageStates.find(image.get()); it != originalImageStates.end()) image->setActive(it->second);
}

void SimpleUIManager::RestoreAllImages() {
  // The lookup by index adds no entries, because onStart fills the list and the map together.
  for (const Ref<SceneObject>& image : recorded_)
    if (image) image->setActive(originalImageStates[image.get()]);
}

void SimpleUIManager::RestartSequence() {
  // StartSequence clears only while isRunning is set; clearing here also drops fades and a waiting
  // ad after a menu panel has ended the run.
  routines_.clear();
  isRunning = false;
  deactivateAll();
  StartSequence();
}

Routine SimpleUIManager::ShowAdAfter(float delay) {
  log::info(fmt::format("🎯 Programado anuncio en {} segundos...", log::num(delay)));
  co_await Seconds(delay);
  // With the check off the request goes ahead untested, which is why RequestAd looks at the
  // instance again.
  if (!checkAdsManagerAvailable || AdAvailable()) RequestAd();
  else log::warning("⚠️ AdsManager no está disponible para mostrar anuncio");
}

bool SimpleUIManager::AdAvailable() const {
  if (!AdsManager::Instance) {
    log::warning("⚠️ AdsManager.Instance no encontrado");
    return false;
  }
  if (AdsManager::Instance->IsAnyAdReady()) return true;
  log::warning("⚠️ Ningún anuncio está listo aún");
  return false;
}

void SimpleUIManager::RequestAd() {
  if (!AdsManager::Instance) {
    log::warning("⚠️ AdsManager.Instance es null");
    return;
  }
  // A standard exception from the ad call is logged here, so it does not escape into the routine
  // that waited for it.
  try {
    log::info("🎯 Mostrando anuncio disponible desde UI Panel");
    AdsManager::Instance->ShowAnyAvailableAd();
  } catch (const std::exception& e) {
    log::error(std::string("❌ Error mostrando anuncio: ") + e.what());
  }
}
