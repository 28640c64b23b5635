/*
 * Mirrors the scene's objects into the element tree and drives input and drawing from it. Both
 * `beginFrame()` and `render()` sync first, so objects changed between the two are drawn as they
 * are by then. The tree is updated in place: components are searched for again only when an
 * object's list of them changes, and a list of children is replaced only when it differs. Taps
 * come back the other way, from an element to its scene object.
 */
#include "engine/ui/ui_service.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/components/canvas.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/control.h"
#include "engine/ui/graphic.h"
#include "engine/ui/group.h"

namespace eng {
namespace {
// The first enabled component of the object that is a T.
template <class T>
T* firstEnabled(SceneObject& o) {
  for (auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->enabled()) return t;
  return nullptr;
}
}  // namespace

UiService::UiService(World& world) : Service(world) {
  world.service<Input>();  // made now, not in the middle of a frame's service loop
  // The callback holds `this`, so it is tied to this service's address.
  system_.pointers().onTap = [this](UiElement& e) { tapped(e); };
}

UiScreen UiService::screen() const {
  Vec2 size = world().service<Input>().screenSize();
  UiScreen s = UiScreen::full(size);
  s.dpi = dpi_;
  if (safeArea_) {
    Vec2 lo = glm::clamp(safeArea_->min, Vec2(0), size);
    // Clamped from `lo` upwards so the size can't go negative: on a screen 1920 wide, an area from
    // -10 to 2000 becomes 0 to 1920, and one from 2000 to 2100 becomes an empty strip at 1920.
    Vec2 hi = glm::clamp(safeArea_->max(), lo, size);
    s.safeArea = {lo, hi - lo};
  }
  return s;
}

void UiService::addCanvas(Canvas& canvas) {
  // Prevents a double entry and moves a canvas added again to the end, where it draws over others
  // of equal sort order.
  removeCanvas(canvas);
  canvases_.emplace_back(&canvas);
}

void UiService::removeCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

void UiService::sync() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  synced_.clear();
  for (const Ref<Canvas>& c : canvases_) {
    Canvas& canvas = *c;
    UiElement& root = canvas.root();
    SceneObject& o = canvas.object();
    root.setGraphic(firstEnabled<UiGraphic>(o));
    root.setControl(firstEnabled<UiControl>(o));
    root.setGroup(firstEnabled<UiCanvasGroup>(o));
    syncChildren(o, root);
    synced_.push_back(&canvas);
  }
  system_.setCanvases(synced_);
  system_.setScreen(screen());
}

void UiService::findParts(RectTransform& rect) {
  const auto& components = rect.object().components();
  RectTransform::Parts& p = rect.parts_;
  // The count and the last component's handle stand for the whole list. This holds as long as new
  // components go at the end: swapping one for another keeps the count but changes the last
  // handle. The list has at least `rect` itself, so `back()` is valid.
  if (p.count == components.size() && p.last == components.back()->handleId()) return;
  p = {};
  p.count = components.size();
  p.last = components.back()->handleId();
  for (auto& owned : components) {
    Component* c = owned.get();
    if (dynamic_cast<Canvas*>(c)) p.canvas = true;
    // The first of its kind is kept whether enabled or not; `syncChildren()` reads `enabled()`
    // each time, so switching it on or off needs no new search.
    if (auto* g = dynamic_cast<UiGraphic*>(c); g && !p.graphic) p.graphicComponent = c, p.graphic = g;
    if (auto* k = dynamic_cast<UiControl*>(c); k && !p.control) p.controlComponent = c, p.control = k;
    if (auto* g = dynamic_cast<UiCanvasGroup*>(c); g && !p.group) p.groupComponent = c, p.group = g;
  }
}

void UiService::syncChildren(SceneObject& object, UiElement& element) {
  // Most frames the children are what they were: compare as we go, copy only on a difference.
  const std::vector<UiElement*>& current = element.children();
  std::vector<UiElement*> changed;
  bool same = true;
  size_t n = 0;
  for (Transform* t : object.transform().children()) {
    SceneObject& child = t->object();
    if (child.destroyPending()) continue;
    auto* rect = child.getComponent<RectTransform>();
    if (!rect) {
      // Checked before adding a `RectTransform`, so a nested canvas without one doesn't gain one
      // here; other plain objects do, and become elements.
      if (child.getComponent<Canvas>()) continue;
      rect = &child.addComponent<RectTransform>();
    }
    findParts(*rect);
    const RectTransform::Parts& p = rect->parts_;
    // A canvas inside a canvas is laid over the screen on its own.
    if (p.canvas) continue;
    rect->active = child.activeSelf();
    rect->rotation = t->localRotation();
    rect->scale = t->localScale();
    rect->setGraphic(p.graphic && p.graphicComponent->enabled() ? p.graphic : nullptr);
    rect->setControl(p.control && p.controlComponent->enabled() ? p.control : nullptr);
    rect->setGroup(p.group && p.groupComponent->enabled() ? p.group : nullptr);
    // At the first difference the matching start is copied, and the rest is appended as it comes:
    // with A, B, C held and A, C in the scene, `changed` starts as A and then takes C.
    if (same && (n >= current.size() || current[n] != rect)) {
      same = false;
      changed.assign(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(n));
    }
    if (!same) changed.push_back(rect);
    ++n;
    syncChildren(child, *rect);
  }
  if (same && n == current.size()) return;
  // No mismatch but a different count means children were lost from the end: A, B, C against A, B
  // keeps the first two.
  if (same) changed.assign(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(n));
  element.setChildren(changed);
}

void UiService::tapped(UiElement& element) {
  if (auto* rect = dynamic_cast<RectTransform*>(&element)) {
    rect->object().sendTapped();
    return;
  }
  // A canvas's root may not be a `RectTransform`, so its object is found by comparing root
  // addresses.
  for (const Ref<Canvas>& c : canvases_)
    if (c && &c->root() == &element) c->object().sendTapped();
}

bool UiService::onInterface(const Touch& touch) const {
  // Covers a finger that started on the interface and has since slid off it.
  if (pressedOnUi(touch.fingerId)) return true;
  UiElement* over = hitTest(touch.position);
  const UiControl* control = controlFor(over);
  // An element without a control still blocks the world; only a control with `letsTapsThrough`
  // gives way.
  return over && !(control && control->letsTapsThrough);
}

void UiService::beginFrame() {
  // Must come before input, which lays out and hit-tests the tree as synced here.
  sync();
  system_.handleInput(world().service<Input>(), world().time().unscaledDelta());
  padFocus_.update(system_, world().service<Input>(), world().time().unscaledDelta());
}

void UiService::render() {
  sync();
  system_.draw(drawList_);
  // Comes after `system_.draw()`, which clears the list; the focus then lies over the canvases.
  padFocus_.draw(drawList_);
}

}  // namespace eng
