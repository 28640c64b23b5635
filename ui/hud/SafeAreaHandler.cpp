#include "ui/hud/SafeAreaHandler.h"

#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/ui_service.h"

using namespace eng;

ENG_COMPONENT(SafeAreaHandler) {}

void SafeAreaHandler::onCreate() {
  RectTransform* rect = getComponent<RectTransform>();
  if (!rect) rect = &object().addComponent<RectTransform>();
  const UiScreen screen = world().service<UiService>().screen();
  rect->anchorMin = screen.safeAnchorMin();
  rect->anchorMax = screen.safeAnchorMax();
}
