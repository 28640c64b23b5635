#pragma once
#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace eng {

// A rich-text label on the object's rectangle.
class Text : public Component, public UiText {
 protected:
  void attachToElement() override;
};

}  // namespace eng
