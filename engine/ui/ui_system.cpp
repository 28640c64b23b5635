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

const std::vector<UiCanvas*>& UiSystem::topFirst() const {
  order_ = canvases_;
  // Later canvases of equal order draw over earlier ones. A handful of canvases: an insertion
  // sort keeps that order and needs no buffer, so a frame allocates nothing here.
  std::reverse(order_.begin(), order_.end());
  for (std::size_t i = 1; i < order_.size(); ++i)
    for (std::size_t j = i; j > 0 && order_[j - 1]->sortOrder < order_[j]->sortOrder; --j) std::swap(order_[j - 1], order_[j]);
  return order_;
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
  const std::vector<UiCanvas*>& order = topFirst();
  for (auto it = order.rbegin(); it != order.rend(); ++it) (*it)->draw(list);
}

UiElement* UiSystem::hitTest(Vec2 screenPoint) const {
  for (UiCanvas* c : topFirst())
    if (UiElement* e = c->hitTest(screenPoint)) return e;
  return nullptr;
}

}  // namespace eng
