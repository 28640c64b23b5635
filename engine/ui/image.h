#pragma once
#include <memory>
#include <string>

#include "engine/core/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_fill.h"

namespace eng {

// A part of a texture shown as a picture; an asset that images share.
struct UiSprite {
  std::shared_ptr<const Texture2D> texture;
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
  std::string name;
};

// A tinted picture: a sprite, a whole texture, or a plain colour; the filled kind shows only the
// part its fill amount says.
class UiImage : public UiGraphic {
 public:
  enum class Type { Simple, Filled };

  std::shared_ptr<UiSprite> sprite;
  const Texture2D* texture = nullptr;  // used when there is no sprite
  Type type = Type::Simple;
  // The filled kind: see UiFill. The amount is read as 0..1.
  UiFillMethod fillMethod = UiFillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;

  void draw(UiDrawList& list) override;
};

}  // namespace eng
