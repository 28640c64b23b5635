/*
 * Turns rectangles in an element's plane into screen quads for the draw list, with the graphic's
 * colour tinted and faded. Corners go through the element's last placement, so it must be attached
 * and placed before anything is drawn.
 */
#include "engine/ui/graphic.h"

namespace eng {

UiGraphic::~UiGraphic() {
  // The element points back at its graphic, so that link is cut first.
  if (element_) element_->setGraphic(nullptr);
}

Color UiGraphic::drawColor(float groupAlpha) const {
  return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
          color.a * stateTint.a * groupAlpha};
}

UiQuad UiGraphic::quadFromLocal(const Vec2 (&corners)[4], float screenHeight) const {
  UiQuad q;
  const UiAffine& toScreen = element_->placement().toScreen;
  for (int i = 0; i < 4; ++i) {
    Vec2 p = toScreen.apply(corners[i]);
    q.corners[i] = {p.x, screenHeight - p.y};  // the draw list counts y down from the top
  }
  return q;
}

void UiGraphic::addRect(UiDrawList& list, const UiRect& r, Vec2 uvMin, Vec2 uvMax, const Color& c,
                        const Texture2D* texture, uint32_t renderTexture) const {
  if (c.a <= 0) return;
  Vec2 lo = r.min, hi = r.max();
  // Each corner is mapped by itself, which keeps rotation and squash.
  UiQuad q = quadFromLocal({{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}},
                           static_cast<float>(list.screenHeight));
  q.uvMin = uvMin;
  q.uvMax = uvMax;
  q.color = c;
  q.texture = texture;
  q.renderTextureId = renderTexture;
  list.quads.push_back(q);
}

}  // namespace eng
