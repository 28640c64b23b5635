#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/registry.h"
#include "engine/ui/slider.h"

namespace eng {

class RectTransform;

// A slider whose changes call the named operations the scene binds ("onValueChanged") and the
// listeners code adds.
class Slider : public Component, public UiSlider {
 public:
  Slider();

  float startValue = 0;  // "value" in a scene; set quietly on creation
  Ref<RectTransform> fill, handle;
  std::vector<OperationBinding> onValueChangedBindings;

  void refresh() override;

 protected:
  void onCreate() override { setValueWithoutNotify(startValue); }
};

}  // namespace eng
