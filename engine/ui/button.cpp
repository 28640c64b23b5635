#include "engine/ui/button.h"

namespace eng {

void UiButton::press() {
  if (!isInteractable()) return;
  // A listener may add or remove listeners; this click runs the ones it started with.
  std::vector<std::function<void()>> listeners = onClick;
  for (auto& f : listeners)
    if (f) f();
}

}  // namespace eng
