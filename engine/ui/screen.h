#pragma once
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace eng {

// The screen the interface is laid out on, in pixels with the origin at the bottom-left. The safe
// area is the part no notch, rounded corner or system bar covers.
struct UiScreen {
  Vec2 size{1920, 1080};
  UiRect safeArea{{0, 0}, {1920, 1080}};
  // Pixels per inch; 0 when the platform cannot tell.
  float dpi = 0;

  static UiScreen full(Vec2 size) { return {size, {{0, 0}, size}}; }
  // Anchors (fractions of the screen) that make a full-screen element cover the safe area.
  Vec2 safeAnchorMin() const { return safeArea.min / size; }
  Vec2 safeAnchorMax() const { return safeArea.max() / size; }
};

}  // namespace eng
