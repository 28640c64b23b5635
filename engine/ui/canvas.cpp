/*
 * Turns an element tree into screen positions, then draws it and finds what lies under a pointer.
 * layout settles the scale and place walks down from the root, storing a placement in each element
 * and listing the shown ones, parents before children. draw reads that list forwards and hitTest
 * backwards, so what is painted last is hit first. Both see the tree as of the last layout, and
 * the lists hold plain pointers, so a listed element must stay alive until the next one.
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
  // A 3840 x 1080 screen against 1920 x 1080 gives w = 1 and h = 0; with match 0.5 the scale is
  // 2^0.5, about 1.41.
  return std::exp2(w + (h - w) * std::clamp(match, 0.f, 1.f));
}

float UiCanvas::densityScale(const UiScreen& screen) {
  // Some displays report nonsense (0, or a size of a millimetre): those are no density at all.
  if (!(screen.dpi >= 50 && screen.dpi <= 2000) || screen.size.x <= 0 || screen.size.y <= 0) return 0;
  const float wanted = screen.dpi * kInchesPerReferencePixel;
  // At 400 dpi a unit wants 400 * 0.0025 = 1 pixel, but a screen 600 pixels high caps it at 600 /
  // 720, about 0.83.
  return std::min(wanted, std::min(screen.size.x / kSmallestWidth, screen.size.y / kSmallestHeight));
}

void UiCanvas::layout(const UiScreen& screen) {
  // The larger scale wins, so density can only enlarge the interface and its 0 changes nothing.
  // The floor on constantScale keeps the division below finite.
  scale_ = scaleMode == ScaleMode::ConstantPixelSize
               ? std::max(constantScale, 1e-4f)
               : std::max(scaleFor(screen.size, referenceResolution, matchWidthOrHeight), densityScale(screen));
  root_.canvasScale_ = scale_;
  root_.anchoredPosition = {0, 0};
  root_.sizeDelta = screen.size / scale_;
  root_.rotation = Quat(1, 0, 0, 0);
  root_.scale = Vec3(1);
  drawOrder_.clear();
  controls_.clear();
  place(root_, {Mat4(1), {}, 1, true, true, true, std::nullopt});
}

namespace {
UiRect screenBounds(const UiPlacement& p) {
  Vec2 lo(INFINITY), hi(-INFINITY);
  for (Vec2 corner : {p.rect.min, p.rect.max(), Vec2(p.rect.min.x, p.rect.max().y), Vec2(p.rect.max().x, p.rect.min.y)}) {
    Vec2 s = p.toScreen.apply(corner);
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return {lo, hi - lo};
}

std::optional<UiRect> intersect(const std::optional<UiRect>& outer, const UiRect& inner) {
  if (!outer) return inner;
  Vec2 lo = glm::max(outer->min, inner.min), hi = glm::min(outer->max(), inner.max());
  // Rectangles that do not meet get a zero size, not a negative one, which would put lo above hi
  // in clipQuad's clamps.
  return UiRect{lo, glm::max(hi - lo, Vec2(0))};
}

bool axisAligned(const UiQuad& q) {
  return q.corners[0].y == q.corners[1].y && q.corners[2].y == q.corners[3].y &&
         q.corners[0].x == q.corners[3].x && q.corners[1].x == q.corners[2].x;
}

// Crops a quad to the visible rectangle (given y up; quads count y down), shrinking its texture
// coordinates with it. A turned quad is only dropped when it lies wholly outside.
bool clipQuad(UiQuad& q, const UiRect& clipUp, float screenHeight) {
  // The flip swaps the ends: on a 1080-high screen, a clip from y 100 to 300 becomes 780 to 980.
  const Vec2 lo(clipUp.min.x, screenHeight - clipUp.max().y), hi(clipUp.max().x, screenHeight - clipUp.min.y);
  Vec2 qlo(INFINITY), qhi(-INFINITY);
  for (Vec2 c : q.corners) qlo = glm::min(qlo, c), qhi = glm::max(qhi, c);
  if (qhi.x <= lo.x || qlo.x >= hi.x || qhi.y <= lo.y || qlo.y >= hi.y) return false;
  // Quads with a texture coordinate per corner also pass whole, as uvMin and uvMax do not describe
  // them.
  if (!axisAligned(q) || q.hasCornerUvs) return true;
  const Vec2 a = q.corners[0], b = q.corners[2];  // top-left, bottom-right
  const Vec2 ca = glm::clamp(a, lo, hi), cb = glm::clamp(b, lo, hi);
  const Vec2 span = b - a;
  auto uvAt = [&](Vec2 p) {
    Vec2 f((span.x != 0 ? (p.x - a.x) / span.x : 0), (span.y != 0 ? (p.y - a.y) / span.y : 0));
    // uvMin belongs to the bottom-left corner, uvMax to the top-right one.
    return Vec2(glm::mix(q.uvMin.x, q.uvMax.x, f.x), glm::mix(q.uvMax.y, q.uvMin.y, f.y));
  };
  // Both are computed before uvMin and uvMax are overwritten, since uvAt reads them. Cutting the
  // left quarter off a quad whose u runs from 0 to 1 leaves 0.25 to 1.
  const Vec2 uvTopLeft = uvAt(ca), uvBottomRight = uvAt(cb);
  q.corners[0] = ca;
  q.corners[1] = {cb.x, ca.y};
  q.corners[2] = cb;
  q.corners[3] = {ca.x, cb.y};
  q.uvMin = {uvTopLeft.x, uvBottomRight.y};
  q.uvMax = {uvBottomRight.x, uvTopLeft.y};
  return true;
}
}  // namespace

void UiCanvas::place(UiElement& e, const Inherited& parent) {
  UiPlacement& p = e.placement_;
  Mat4 toCanvas = parent.toCanvas * e.localMatrix(parent.rect);
  p.rect = e.rectIn(parent.rect);
  p.toScreen = {Vec2(toCanvas[3]) * scale_, Vec2(toCanvas[0]) * scale_, Vec2(toCanvas[1]) * scale_};
  p.alpha = parent.alpha;
  p.interactable = parent.interactable;
  p.blocksPointer = parent.blocks;
  if (const UiCanvasGroup* g = e.group()) {
    // Resetting comes before the group's own values are applied, so such a group still fades and
    // locks its content itself.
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
      // The element's own rectangle is already settled for this pass, while changes refresh makes
      // to its children still count in it.
      c->refresh();
    }
  }
  p.clip = parent.clip;
  Inherited mine{toCanvas, p.rect, p.alpha, p.interactable, p.blocksPointer, p.shown, p.clip};
  // Only the children inherit the narrower clip; the element's own graphic keeps its parent's.
  if (e.clipsChildren) mine.clip = intersect(parent.clip, screenBounds(p));
  for (UiElement* child : e.children()) place(*child, mine);
}

void UiCanvas::draw(UiDrawList& list) const {
  for (UiElement* e : drawOrder_) {
    UiGraphic* g = e->graphic();
    if (!g || e->placement().alpha <= 0) continue;
    // Marks where this graphic's quads begin, so that its clip leaves those of earlier elements
    // alone.
    const size_t first = list.quads.size();
    g->draw(list);
    if (const auto& clip = e->placement().clip) {
      auto kept = std::remove_if(list.quads.begin() + static_cast<std::ptrdiff_t>(first), list.quads.end(),
                                 [&](UiQuad& q) { return !clipQuad(q, *clip, static_cast<float>(list.screenHeight)); });
      list.quads.erase(kept, list.quads.end());
    }
  }
}

namespace {
bool isTarget(const UiElement& e) {
  const UiPlacement& p = e.placement();
  if (!p.blocksPointer) return false;
  // Interactability is not asked: a disabled control still stops the pointer from reaching what
  // lies beneath it.
  bool target = (e.graphic() && e.graphic()->raycastTarget) ||
                (e.control() && e.control()->catchesPointer);
  return target;
}
}  // namespace

UiElement* UiCanvas::hitTest(Vec2 screenPoint) const {
  for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
    UiElement& e = **it;
    if (!isTarget(e)) continue;
    if (e.placement().clip && !e.placement().clip->contains(screenPoint)) continue;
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
