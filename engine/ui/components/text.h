#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace eng {

// A rich-text label on the object's rectangle.
class Text : public Component, public UiText {
 public:
  std::string fontName;  // "font" in a scene: one of the typefaces (typefaces.h); empty, the standard face
  std::string textKey;   // "key" in a scene: the label shows that text of the string tables (texts.h)

 protected:
  void onCreate() override;
  void attachToElement() override;
};

}  // namespace eng
