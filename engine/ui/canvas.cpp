/*
 * Turns a tree of anchored elements into screen placements, then draws and hit-tests from them.
 * layout() chooses the scale, sizes the root in canvas units and walks the tree, filling in
 * placements and rebuilding the two lists. draw() reads the draw list forwards and hitTest() reads
 * it backwards. The lists hold plain pointers, so layout() has to run again after an element in
 * them is destroyed and before either is used.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/control.h"
#include "engine/ui/graphic.h"
#include "engine/ui/group.h"

namespace eng {

UiCanvas::UiCanvas() {
  root_.anchorMin = root_.anchorMax = root_.pivot = {0, 0};
  root_.sizeDelta = referenceResolution;
}

float UiCanvas::scaleFor(Vec2 screen, Vec2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  // Blend in log space so that doubling one side and halving the other cancels out.
  float w = std::log2(screen.x / reference.x), h = std::log2(screen.y / reference.y);
  // A 3840x1080 screen against 1920x1080 gives w = 1 and h = 0, so a match of 0.5 yields 2^0.5,
  // about 1.41.
  return std::exp2(w + (h - w) * std::clamp(match, 0.f, 1.f));
}

void UiCanvas::layout(const UiScreen& screen) {
  scale_ = scaleMode == ScaleMode::ConstantPixelSize
               ? std::max(constantScale, 1e-4f)
               : scaleFor(screen.size, referenceResolution, matchWidthOrHeight);
  root_.canvasScale_ = scale_;
  root_.anchoredPosition = {0, 0};
  root_.sizeDelta = screen.size / scale_;
  root_.rotation = Quat(1, 0, 0, 0);
  root_.scale = Vec3(1);
  drawOrder_.clear();
  controls_.clear();
  place(root_, {Mat4(1), {}, 1, true, true, true});
}

void UiCanvas::place(UiElement& e, const Inherited& parent) {
  UiPlacement& p = e.placement_;
  Mat4 toCanvas = parent.toCanvas * e.localMatrix(parent.rect);
  p.rect = e.rectIn(parent.rect);
  p.toScreen = {Vec2(toCanvas[3]) * scale_, Vec2(toCanvas[0]) * scale_, Vec2(toCanvas[1]) * scale_};
  p.alpha = parent.alpha;
  p.interactable = parent.interactable;
  p.blocksPointer = parent.blocks;
  if (const UiCanvasGroup* g = e.group()) {
    // The reset comes before this group's own values, which therefore still apply: under a parent
    // alpha of 0.5, a group alpha of 0.8 gives 0.4, or 0.8 when parents are ignored.
    if (g->ignoreParentGroups) p.alpha = 1, p.interactable = true, p.blocksPointer = true;
    p.alpha *= g->alpha;
    p.interactable = p.interactable && g->interactable;
    p.blocksPointer = p.blocksPointer && g->blocksRaycasts;
  }
  p.shown = parent.shown && e.active;
  if (p.shown) {
    drawOrder_.push_back(&e);
    if (UiControl* c = e.control()) {
      controls_.push_back(c);
      // Runs before the children are read, so a control can move or hide them within the same
      // pass.
      c->refresh();
    }
  }
  Inherited mine{toCanvas, p.rect, p.alpha, p.interactable, p.blocksPointer, p.shown};
  // Hidden elements are walked too, so that their descendants' placements are marked as not shown.
  for (UiElement* child : e.children()) place(*child, mine);
}

void UiCanvas::draw(UiDrawList& list) const {
  for (UiElement* e : drawOrder_)
    if (UiGraphic* g = e->graphic(); g && e->placement().alpha > 0) g->draw(list);
}

namespace {
bool isTarget(const UiElement& e) {
  const UiPlacement& p = e.placement();
  if (!p.blocksPointer) return false;
  bool target = (e.graphic() && e.graphic()->raycastTarget) ||
                (e.control() && e.control()->catchesPointer);
  return target;
}
}  // namespace

UiElement* UiCanvas::hitTest(Vec2 screenPoint) const {
  for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
    UiElement& e = **it;
    if (!isTarget(e)) continue;
    std::optional<Vec2> local = e.placement().toScreen.invert(screenPoint);
    if (local && e.placement().rect.contains(*local)) return &e;
  }
  return nullptr;
}

UiControl* controlFor(UiElement* e) {
  for (; e; e = e->parent())
    if (e->control()) return e->control();
  return nullptr;
}

}  // namespace eng
