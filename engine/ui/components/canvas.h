#pragma once
#include "engine/core/component.h"
#include "engine/ui/canvas.h"

namespace eng {

// A screen-wide canvas whose children are the interface. A canvas under another canvas is a
// canvas of its own over the whole screen, not a part of the outer one.
class Canvas : public Component, public UiCanvas {
 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
