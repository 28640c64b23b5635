/*
 * Draws the chosen part of a texture over the element's whole rectangle as one quad.
 */
#include "engine/ui/raw_image.h"

namespace eng {

void UiRawImage::draw(UiDrawList& list) {
  const UiPlacement& p = element()->placement();
  addRect(list, p.rect, uvRect.min, uvRect.max(), drawColor(p.alpha), texture, renderTextureId);
}

}  // namespace eng
