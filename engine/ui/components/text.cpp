/*
 * Applies a label's typeface and text key on creation, lets it attach itself to its object's
 * element when needed early, and registers its scene fields.
 */
#include "engine/ui/components/text.h"

#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/registry_helpers.h"
#include "engine/ui/typefaces.h"

namespace eng {

void Text::onCreate() {
  // An empty name skips its step, leaving the font or the text as it already was.
  if (!fontName.empty()) font = &typeface(fontName);
  if (!textKey.empty()) setKey(textKey);
}

void Text::attachToElement() {
  // Measured before the interface has placed it (just made, say): find the rectangle now.
  if (element()) return;
  // Takes only an element without a graphic, so one already there is not displaced; otherwise the
  // label stays unattached.
  if (UiElement* e = elementOf(object()); e && !e->graphic()) e->setGraphic(this);
}

ENG_COMPONENT(Text) {
  t.field("text", inherited<Text>(&UiText::text));
  t.field("key", &Text::textKey);
  t.field("color", inherited<Text>(&UiGraphic::color));
  t.field("raycastTarget", inherited<Text>(&UiGraphic::raycastTarget));
  t.field("font", &Text::fontName);
  t.field("fontSize", inherited<Text>(&UiText::fontSize));
  t.field("horizontalAlignment", inherited<Text>(&UiText::horizontalAlignment));
  t.field("verticalAlignment", inherited<Text>(&UiText::verticalAlignment));
  t.field("wordWrap", inherited<Text>(&UiText::wordWrap));
  t.field("richText", inherited<Text>(&UiText::richText));
  t.field("lineSpacing", inherited<Text>(&UiText::lineSpacing));
  t.field("maxVisibleCharacters", inherited<Text>(&UiText::maxVisibleCharacters));
}

}  // namespace eng
