/*
 * Lists the fields a scene can set on the two picture components, which add no behaviour to their
 * interface classes.
 */
#include "engine/ui/components/image.h"

#include "engine/ui/components/registry_helpers.h"

namespace eng {

// The members come from two levels, UiGraphic and UiImage; inherited() turns both kinds into
// members of Image.
ENG_COMPONENT(Image) {
  t.field("color", inherited<Image>(&UiGraphic::color));
  t.field("raycastTarget", inherited<Image>(&UiGraphic::raycastTarget));
  t.field("sprite", inherited<Image>(&UiImage::sprite));
  t.field("imageType", inherited<Image>(&UiImage::type));  // "type" names the component
  t.field("fillMethod", inherited<Image>(&UiImage::fillMethod));
  t.field("fillOrigin", inherited<Image>(&UiImage::fillOrigin));
  t.field("fillClockwise", inherited<Image>(&UiImage::fillClockwise));
  t.field("fillAmount", inherited<Image>(&UiImage::fillAmount));
}

// No texture field is offered, since code supplies it.
ENG_COMPONENT(RawImage) {
  t.field("color", inherited<RawImage>(&UiGraphic::color));
  t.field("raycastTarget", inherited<RawImage>(&UiGraphic::raycastTarget));
  t.field("uvRect", inherited<RawImage>(&UiRawImage::uvRect));
}

}  // namespace eng
