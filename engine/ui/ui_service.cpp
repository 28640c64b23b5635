#include "engine/ui/ui_service.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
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
  system_.pointers().onTap = [this](UiElement& e) { tapped(e); };
}

UiScreen UiService::screen() const {
  Vec2 size = world().service<Input>().screenSize();
  UiScreen s = UiScreen::full(size);
  if (safeArea_) {
    Vec2 lo = glm::clamp(safeArea_->min, Vec2(0), size);
    Vec2 hi = glm::clamp(safeArea_->max(), lo, size);
    s.safeArea = {lo, hi - lo};
  }
  return s;
}

void UiService::addCanvas(Canvas& canvas) {
  removeCanvas(canvas);
  canvases_.emplace_back(&canvas);
}

void UiService::removeCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

void UiService::sync() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<UiCanvas*> canvases;
  for (const Ref<Canvas>& c : canvases_) {
    Canvas& canvas = *c;
    UiElement& root = canvas.root();
    SceneObject& o = canvas.object();
    root.name = o.name();
    root.setGraphic(firstEnabled<UiGraphic>(o));
    root.setControl(firstEnabled<UiControl>(o));
    root.setGroup(firstEnabled<UiCanvasGroup>(o));
    syncChildren(o, root);
    canvases.push_back(&canvas);
  }
  system_.setCanvases(canvases);
  system_.setScreen(screen());
}

void UiService::syncChildren(SceneObject& object, UiElement& element) {
  std::vector<UiElement*> children;
  children.reserve(object.transform().children().size());
  for (Transform* t : object.transform().children()) {
    SceneObject& child = t->object();
    if (child.destroyPending()) continue;
    // A canvas inside a canvas is laid over the screen on its own.
    if (child.getComponent<Canvas>()) continue;
    auto* rect = child.getComponent<RectTransform>();
    if (!rect) rect = &child.addComponent<RectTransform>();
    rect->name = child.name();
    rect->active = child.activeSelf();
    rect->rotation = t->localRotation();
    rect->scale = t->localScale();
    rect->setGraphic(firstEnabled<UiGraphic>(child));
    rect->setControl(firstEnabled<UiControl>(child));
    rect->setGroup(firstEnabled<UiCanvasGroup>(child));
    children.push_back(rect);
    syncChildren(child, *rect);
  }
  element.setChildren(children);
}

void UiService::tapped(UiElement& element) {
  if (auto* rect = dynamic_cast<RectTransform*>(&element)) {
    rect->object().sendTapped();
    return;
  }
  for (const Ref<Canvas>& c : canvases_)
    if (c && &c->root() == &element) c->object().sendTapped();
}

void UiService::beginFrame() {
  sync();
  system_.handleInput(world().service<Input>(), world().time().unscaledDelta());
}

void UiService::render() {
  sync();
  system_.draw(drawList_);
}

}  // namespace eng
