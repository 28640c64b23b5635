#pragma once
#include <cstdint>

#include "engine/core/texture.h"
#include "engine/ui/graphic.h"

namespace eng {

// A texture shown as it is: one the code writes (a heart-monitor trace) or one a camera renders
// into. `uvRect` picks the part of it that is shown.
class UiRawImage : public UiGraphic {
 public:
  const Texture2D* texture = nullptr;
  uint32_t renderTextureId = 0;
  UiRect uvRect{{0, 0}, {1, 1}};

  void draw(UiDrawList& list) override;
};

}  // namespace eng
