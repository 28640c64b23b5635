/*
 * Enters the canvas in the world's interface service while it is enabled, and offers its settings
 * as scene fields.
 */
#include "engine/ui/components/canvas.h"

#include "engine/core/world.h"
#include "engine/ui/components/registry_helpers.h"
#include "engine/ui/ui_service.h"

namespace eng {

void Canvas::onEnable() { world().service<UiService>().addCanvas(*this); }

void Canvas::onDisable() {
  // The lookup can give null, and then there is no service to leave.
  if (UiService* ui = world().findService<UiService>()) ui->removeCanvas(*this);
}

ENG_COMPONENT(Canvas) {
  t.field("scaleMode", inherited<Canvas>(&UiCanvas::scaleMode));
  t.field("referenceResolution", inherited<Canvas>(&UiCanvas::referenceResolution));
  t.field("matchWidthOrHeight", inherited<Canvas>(&UiCanvas::matchWidthOrHeight));
  t.field("constantScale", inherited<Canvas>(&UiCanvas::constantScale));
  t.field("sortOrder", inherited<Canvas>(&UiCanvas::sortOrder));
}

}  // namespace eng
