/*
 * Ties scene objects to the interface's element tree: it finds or adds an object's element, and a
 * rectangle copies its rotation, scale, active state and parent from the object when refreshed.
 */
#include "engine/ui/components/rect_transform.h"

#include "engine/ui/components/canvas.h"
#include "engine/ui/components/registry_helpers.h"

namespace eng {

UiElement* elementOf(SceneObject& object) {
  // The canvas is tried first, so an object with both components yields the canvas's root.
  if (Canvas* c = object.getComponent<Canvas>()) return &c->root();
  return object.getComponent<RectTransform>();
}

RectTransform& rectTransformOf(SceneObject& object) {
  if (auto* r = object.getComponent<RectTransform>()) return *r;
  return object.addComponent<RectTransform>();
}

void RectTransform::refreshFromOwner() const {
  // The element caches what the object says; a query brings it up to date first.
  auto& self = const_cast<RectTransform&>(*this);
  const Transform& t = object().transform();
  self.rotation = t.localRotation();
  self.scale = t.localScale();
  self.active = object().activeSelf();
  UiElement* above = t.parent() ? elementOf(t.parent()->object()) : nullptr;
  // An unchanged parent ends it here, keeping the sibling order. Beyond this point the two differ,
  // so if above is null, parent() cannot be.
  if (above == parent()) return;
  if (above) above->addChild(self);
  else parent()->removeChild(self);
}

ENG_COMPONENT(RectTransform) {
  t.field("anchorMin", inherited<RectTransform>(&UiElement::anchorMin));
  t.field("anchorMax", inherited<RectTransform>(&UiElement::anchorMax));
  t.field("pivot", inherited<RectTransform>(&UiElement::pivot));
  t.field("anchoredPosition", inherited<RectTransform>(&UiElement::anchoredPosition));
  t.field("sizeDelta", inherited<RectTransform>(&UiElement::sizeDelta));
  t.field("clipsChildren", inherited<RectTransform>(&UiElement::clipsChildren));
}

}  // namespace eng
