#pragma once
#include "engine/core/math.h"
#include "engine/core/texture.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/element.h"

namespace eng {

// Something an element shows. Pointers hit an element only through a graphic that is a pointer
// target (or a control that catches pointers by itself).
class UiGraphic {
 public:
  UiGraphic() = default;
  virtual ~UiGraphic();
  UiGraphic(const UiGraphic&) = delete;
  UiGraphic& operator=(const UiGraphic&) = delete;

  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  // The colour a control's transition lays over the graphic (a button's pressed shade).
  Color stateTint{1, 1, 1, 1};

  void setAlpha(float a) { color.a = a; }
  UiElement* element() const { return element_; }
  // colour x state tint, faded by the canvas groups above.
  Color drawColor(float groupAlpha) const;

  // Appends this graphic's quads for the element's last placement.
  virtual void draw(UiDrawList& list) = 0;

 protected:
  // Lets a graphic that stands for a scene component find its element before it is measured.
  virtual void attachToElement() {}
  // A quad from corners in the element's plane (top-left, top-right, bottom-right, bottom-left).
  UiQuad quadFromLocal(const Vec2 (&corners)[4], float screenHeight) const;
  // A rectangle of the element's plane showing the given part of a texture.
  void addRect(UiDrawList& list, const UiRect& r, Vec2 uvMin, Vec2 uvMax, const Color& c,
               const Texture2D* texture, uint32_t renderTexture = 0) const;

 private:
  friend class UiElement;
  UiElement* element_ = nullptr;
};

}  // namespace eng
