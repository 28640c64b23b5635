#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/registry.h"
#include "engine/ui/button.h"

namespace eng {

class Image;

// A button whose clicks call the named operations the scene binds ("onClick") and then the
// listeners code adds to `onClick`.
class Button : public Component, public UiButton {
 public:
  Button();

  std::vector<OperationBinding> onClickBindings;
  Ref<Image> target;  // the graphic its states shade; its own image when empty

  void refresh() override;
};

}  // namespace eng
