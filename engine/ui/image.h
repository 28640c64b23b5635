#pragma once
#include <algorithm>
#include <string>

#include "engine/core/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_fill.h"

namespace eng {

// A part of a texture shown as a picture.
struct UiSprite {
  const Texture2D* texture = nullptr;
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
  std::string name;
};

// A tinted picture: a sprite, a whole texture, or a plain colour; the filled kind shows only the
// part its fill amount says.
class UiImage : public UiGraphic {
 public:
  enum class Type { Simple, Filled };

  UiSprite sprite;
  const Texture2D* texture = nullptr;  // used when the sprite has none
  Type type = Type::Simple;
  UiFill fill;

  float fillAmount() const { return fill.amount; }
  void setFillAmount(float amount) { fill.amount = std::clamp(amount, 0.f, 1.f); }

  void draw(UiDrawList& list) override;
};

}  // namespace eng
