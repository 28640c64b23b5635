#pragma once
#include "engine/core/component.h"
#include "engine/ui/element.h"

namespace eng {

// The rectangle of a scene object on a canvas: anchors, pivot, anchored position and size delta
// (see UiElement). Its rotation and scale are those of the object's transform, and it is shown
// while the object is active; the parent rectangle is the parent object's (or the canvas, for
// an object right under one). Every object under a canvas gets one.
class RectTransform : public Component, public UiElement {
 protected:
  void refreshFromOwner() const override;
  friend class UiService;
};

// The element that stands for an object: the canvas for a canvas object, else its rectangle.
UiElement* elementOf(SceneObject& object);

}  // namespace eng
