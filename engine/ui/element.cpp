/*
 * Maintains the links of the element tree and computes geometry from anchors, pivot, offsets,
 * rotation and scale. Links to parents, children, graphics and controls are kept on both sides,
 * and whichever side goes first clears the other. Geometry queries climb to the root, calling
 * refreshFromOwner() at each level before reading that level's values or parent.
 */
#include "engine/ui/element.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/ui/control.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {
// Keeps the origin and the x and y axes and drops depth, so a 60 degree turn about y shows as an x
// axis of half length.
UiAffine flatten(const Mat4& m, float scale) {
  return {Vec2(m[3]) * scale, Vec2(m[0]) * scale, Vec2(m[1]) * scale};
}
}  // namespace

UiElement::UiElement(std::string name_) : name(std::move(name_)) {}

UiElement::~UiElement() {
  detachFromParent();
  for (UiElement* c : children_) c->parent_ = nullptr;
  if (graphic_) graphic_->element_ = nullptr;
  if (control_) control_->element_ = nullptr;
}

void UiElement::detachFromParent() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_ = nullptr;
}

void UiElement::addChild(UiElement& child) {
  for (UiElement* p = this; p; p = p->parent_)
    if (p == &child) return;  // would make a loop
  // Detaching first means that re-adding an existing child moves it to the end, above its
  // siblings.
  child.detachFromParent();
  child.parent_ = this;
  children_.push_back(&child);
}

void UiElement::removeChild(UiElement& child) {
  if (child.parent_ == this) child.detachFromParent();
}

void UiElement::setChildren(const std::vector<UiElement*>& children) {
  if (children == children_) return;
  for (UiElement* c : children_) c->parent_ = nullptr;
  children_.clear();
  // A child listed twice ends up in the list once, at its last position.
  for (UiElement* c : children) addChild(*c);
}

bool UiElement::activeInHierarchy() const {
  for (const UiElement* e = this; e; e = e->parent_)
    if (!e->active) return false;
  return true;
}

void UiElement::setGraphic(UiGraphic* graphic) {
  if (graphic_ == graphic) return;
  if (graphic_) graphic_->element_ = nullptr;
  // Takes the graphic away from its former element, so that two elements never point at the same
  // one.
  if (graphic && graphic->element_) graphic->element_->graphic_ = nullptr;
  graphic_ = graphic;
  if (graphic_) graphic_->element_ = this;
}

void UiElement::setControl(UiControl* control) {
  if (control_ == control) return;
  if (control_) control_->element_ = nullptr;
  if (control && control->element_) control->element_->control_ = nullptr;
  control_ = control;
  if (control_) control_->element_ = this;
}

UiRect UiElement::rectIn(const UiRect& parentRect) const {
  // Anchors at 0 and 1 in an 800 wide parent with a sizeDelta of -20 give a width of 780.
  Vec2 size = (anchorMax - anchorMin) * parentRect.size + sizeDelta;
  // The pivot is the origin of the element's plane: at 0.5, a width of 780 runs from -390 to 390.
  return {-pivot * size, size};
}

Mat4 UiElement::localMatrix(const UiRect& parentRect) const {
  Vec2 anchorPoint = parentRect.at(glm::mix(anchorMin, anchorMax, pivot));
  Vec2 p = anchorPoint + anchoredPosition;
  // Scale applies first, then rotation, then the move, so both turn and grow the element about its
  // pivot.
  return glm::translate(Mat4(1), Vec3(p, 0)) * glm::mat4_cast(rotation) * glm::scale(Mat4(1), scale);
}

UiRect UiElement::rect() const {
  refreshFromOwner();
  return rectIn(parent_ ? parent_->rect() : UiRect{});
}

Mat4 UiElement::localToCanvas() const {
  refreshFromOwner();
  if (!parent_) return localMatrix({});
  return parent_->localToCanvas() * localMatrix(parent_->rect());
}

float UiElement::canvasScale() const {
  const UiElement* e = this;
  // Refreshing comes before each look at parent_, since it may relink the element. A root that no
  // canvas has laid out reports the default of 1.
  for (e->refreshFromOwner(); e->parent_; e->refreshFromOwner()) e = e->parent_;
  return e->canvasScale_;
}

UiAffine UiElement::screenTransform() const { return flatten(localToCanvas(), canvasScale()); }

std::array<Vec2, 4> UiElement::screenCorners() const {
  UiAffine a = screenTransform();
  UiRect r = rect();
  return {a.apply({r.min.x, r.max().y}), a.apply(r.max()), a.apply({r.max().x, r.min.y}),
          a.apply(r.min)};
}

std::optional<Vec2> UiElement::screenToLocal(Vec2 screenPoint) const {
  return screenTransform().invert(screenPoint);
}

void UiElement::setOffsets(Vec2 offsetMin, Vec2 offsetMax) {
  sizeDelta = offsetMax - offsetMin;
  // Offsets of 10 and -10 with a pivot of 0.5 give a sizeDelta of -20 and an anchoredPosition of
  // 0, an inset of 10 on both sides.
  anchoredPosition = offsetMin + sizeDelta * pivot;
}

void UiElement::setAnchors(Vec2 min, Vec2 max) {
  anchorMin = min;
  anchorMax = max;
}

void UiElement::stretchToParent() {
  setAnchors({0, 0}, {1, 1});
  setOffsets({0, 0}, {0, 0});
}

void UiElement::placePivotAt(Vec2 parentPoint) {
  refreshFromOwner();
  UiRect parentRect = parent_ ? parent_->rect() : UiRect{};
  // Solves localMatrix's anchor point plus anchoredPosition for the offset, so later changes to
  // the anchors or the parent's size can move the pivot again.
  anchoredPosition = parentPoint - parentRect.at(glm::mix(anchorMin, anchorMax, pivot));
}

}  // namespace eng
