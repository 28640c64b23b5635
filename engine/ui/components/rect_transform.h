#pragma once
#include "engine/core/component.h"
#include "engine/ui/element.h"

namespace eng {

class UiGraphic;
class UiControl;
struct UiCanvasGroup;

// The rectangle of a scene object on a canvas: anchors, pivot, anchored position and size delta
// (see UiElement). Its rotation and scale are those of the object's transform, and it is shown
// while the object is active; the parent rectangle is the parent object's (or the canvas, for
// an object right under one). Every object under a canvas gets one.
class RectTransform : public Component, public UiElement {
 protected:
  void refreshFromOwner() const override;

 private:
  friend class UiService;
  // The object's interface components, found again only when its component list changes.
  struct Parts {
    size_t count = 0;
    HandleId last;
    bool canvas = false;
    Component *graphicComponent = nullptr, *controlComponent = nullptr, *groupComponent = nullptr;
    UiGraphic* graphic = nullptr;
    UiControl* control = nullptr;
    UiCanvasGroup* group = nullptr;
  };
  Parts parts_;
};

// The element that stands for an object: the canvas for a canvas object, else its rectangle.
UiElement* elementOf(SceneObject& object);
// The object's rectangle, added if it has none yet (the interface adds one at its next frame
// anyway; code that places an object it just made needs it now).
RectTransform& rectTransformOf(SceneObject& object);

}  // namespace eng
