/*
 * Links a slider to its scene-bound rectangles, starting value and change operations.
 */
#include "engine/ui/components/slider.h"

#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/registry_helpers.h"

namespace eng {

Slider::Slider() {
  onValueChanged.push_back([this](float) {
    // The copy lets an operation alter the bindings while they are being run.
    for (const OperationBinding& b : std::vector<OperationBinding>(onValueChangedBindings)) b.invoke();
  });
}

void Slider::refresh() {
  fillRect = fill.get();
  handleRect = handle.get();
  // The base refresh follows the two assignments so that it sees the current rectangles.
  UiSlider::refresh();
}

ENG_COMPONENT(Slider) {
  t.field("interactable", inherited<Slider>(&UiControl::interactable));
  t.field("colors", inherited<Slider>(&UiSelectable::colors));
  t.field("direction", inherited<Slider>(&UiSlider::direction));
  t.field("minValue", inherited<Slider>(&UiSlider::minValue));
  t.field("maxValue", inherited<Slider>(&UiSlider::maxValue));
  t.field("wholeNumbers", inherited<Slider>(&UiSlider::wholeNumbers));
  // Goes to startValue, not the live value; onCreate then applies it without notifying listeners.
  t.field("value", &Slider::startValue);
  t.field("fillRect", &Slider::fill);
  t.field("handleRect", &Slider::handle);
  t.field("onValueChanged", &Slider::onValueChangedBindings);
}

}  // namespace eng
