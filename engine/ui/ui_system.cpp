/*
 * Canvases are laid out on the current screen before input is dispatched and again before drawing.
 * One ordering, top first, serves all three uses: pointers and hit tests walk it forwards, and
 * drawing walks it backwards so that upper canvases cover lower ones.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace eng {

void UiSystem::addCanvas(UiCanvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(&canvas);
}

void UiSystem::removeCanvas(UiCanvas& canvas) { std::erase(canvases_, &canvas); }

void UiSystem::setCanvases(const std::vector<UiCanvas*>& canvases) { canvases_ = canvases; }

void UiSystem::layout() {
  for (UiCanvas* c : canvases_) c->layout(screen_);
}

std::vector<UiCanvas*> UiSystem::topFirst() const {
  std::vector<UiCanvas*> order = canvases_;
  // The stable sort keeps ties in list order, and the reversal then puts the later one on top.
  // With orders A 0, B 0, C 1 the result is C, B, A.
  std::stable_sort(order.begin(), order.end(),
                   [](const UiCanvas* a, const UiCanvas* b) { return a->sortOrder < b->sortOrder; });
  std::reverse(order.begin(), order.end());
  return order;
}

void UiSystem::handleInput(const InputState& input, float unscaledDt) {
  layout();
  pointers_.process(input, topFirst(), unscaledDt);
}

void UiSystem::draw(UiDrawList& list) {
  layout();
  list.clear();
  list.screenWidth = static_cast<int>(screen_.size.x);
  list.screenHeight = static_cast<int>(screen_.size.y);
  std::vector<UiCanvas*> order = topFirst();
  for (auto it = order.rbegin(); it != order.rend(); ++it) (*it)->draw(list);
}

UiElement* UiSystem::hitTest(Vec2 screenPoint) const {
  for (UiCanvas* c : topFirst())
    if (UiElement* e = c->hitTest(screenPoint)) return e;
  return nullptr;
}

}  // namespace eng
