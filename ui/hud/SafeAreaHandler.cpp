/*
 * Copies the screen's safe bounds into the element's anchors, once at creation and, with
 * followChanges, again on later frames.
 */
#include "ui/hud/SafeAreaHandler.h"

#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/ui_service.h"

using namespace eng;

ENG_COMPONENT(SafeAreaHandler) { t.field("followChanges", &SafeAreaHandler::followChanges); }

void SafeAreaHandler::onCreate() { fit(); }

void SafeAreaHandler::onFrame() {
  if (followChanges) fit();
}

void SafeAreaHandler::fit() {
  const UiScreen screen = world().service<UiService>().screen();
  const Vec2 min = screen.safeAnchorMin(), max = screen.safeAnchorMax();
  // The last fit is remembered so that an unchanged screen costs no write to the element; the
  // starting -1 lets the first fit through.
  if (min == fittedMin_ && max == fittedMax_) return;
  RectTransform* rect = getComponent<RectTransform>();
  if (!rect) rect = &object().addComponent<RectTransform>();
  rect->anchorMin = fittedMin_ = min;
  rect->anchorMax = fittedMax_ = max;
}
