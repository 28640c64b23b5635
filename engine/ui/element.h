#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace eng {

class UiGraphic;
class UiControl;
struct UiCanvasGroup;

// Where the last layout pass put an element, and what the canvas groups above it allow.
struct UiPlacement {
  UiAffine toScreen;  // the element's own plane (canvas units, origin at its pivot) to screen pixels
  UiRect rect;        // the element's rectangle in its own plane
  float alpha = 1;    // every canvas group's alpha above it, multiplied
  bool interactable = true;
  bool blocksPointer = true;
  bool shown = false;  // active, with every parent active, under a canvas that was laid out
  // Screen pixels (y up) that the elements above which clip their children leave visible.
  std::optional<UiRect> clip;
};

// A rectangle of the interface, placed inside its parent's rectangle by anchors (fractions of the
// parent), a pivot (a fraction of itself), the pivot's offset from the anchors, and the size it adds
// to the anchors' span. Canvas units, y up. It may carry one graphic, one control and one canvas
// group, none of which it owns; it does not own its children either.
class UiElement {
 public:
  explicit UiElement(std::string name = {});
  virtual ~UiElement();
  UiElement(const UiElement&) = delete;
  UiElement& operator=(const UiElement&) = delete;

  std::string name;
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  bool active = true;
  // Nothing of the children shows, or takes a pointer, outside this rectangle (a highlight that
  // sweeps across a bar stays inside the bar).
  bool clipsChildren = false;

  // Hierarchy. Adding a child that has a parent moves it; children draw after (above) their parent
  // and later siblings above earlier ones.
  void addChild(UiElement& child);
  void removeChild(UiElement& child);
  void setChildren(const std::vector<UiElement*>& children);
  UiElement* parent() const { return parent_; }
  const std::vector<UiElement*>& children() const { return children_; }
  bool activeInHierarchy() const;

  void setGraphic(UiGraphic* graphic);
  void setControl(UiControl* control);
  void setGroup(UiCanvasGroup* group) { group_ = group; }
  UiGraphic* graphic() const { return graphic_; }
  UiControl* control() const { return control_; }
  UiCanvasGroup* group() const { return group_; }

  // Geometry from the current values of this element and its parents.
  UiRect rect() const;
  float width() const { return rect().size.x; }
  float height() const { return rect().size.y; }
  Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
  void setOffsets(Vec2 offsetMin, Vec2 offsetMax);
  void setAnchors(Vec2 min, Vec2 max);
  // Anchors at the parent's corners and no offsets: the element covers its parent exactly.
  void stretchToParent();
  UiAffine screenTransform() const;
  // Top-left, top-right, bottom-right, bottom-left, screen pixels with y up.
  std::array<Vec2, 4> screenCorners() const;
  // A screen point in this element's plane; empty when the element is seen edge-on.
  std::optional<Vec2> screenToLocal(Vec2 screenPoint) const;
  // Puts the pivot at a point given in the parent's plane.
  void placePivotAt(Vec2 parentPoint);
  // Screen pixels per canvas unit of the canvas this element is under.
  float canvasScale() const;

  // The rectangle and the map to the parent's plane for a parent rectangle.
  UiRect rectIn(const UiRect& parentRect) const;
  Mat4 localMatrix(const UiRect& parentRect) const;

  const UiPlacement& placement() const { return placement_; }

 protected:
  // Brings the element up to date with whatever it stands for (a scene object's rectangle)
  // before a query of its geometry; the layout pass does that for the whole tree at once.
  virtual void refreshFromOwner() const {}

 private:
  friend class UiCanvas;
  friend class UiGraphic;
  friend class UiControl;
  void detachFromParent();
  Mat4 localToCanvas() const;

  UiElement* parent_ = nullptr;
  std::vector<UiElement*> children_;
  UiGraphic* graphic_ = nullptr;
  UiControl* control_ = nullptr;
  UiCanvasGroup* group_ = nullptr;
  float canvasScale_ = 1;  // set on a canvas's root
  UiPlacement placement_;
};

}  // namespace eng
