#pragma once
#include <cmath>
#include <optional>

#include "engine/core/math.h"

namespace eng {

// An axis-aligned rectangle, y up.
struct UiRect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};

  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  float width() const { return size.x; }
  float height() const { return size.y; }
  bool contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  // The point at fractions (0..1 on each axis) of the rectangle.
  Vec2 at(Vec2 fraction) const { return min + size * fraction; }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

// A flat map from an element's own plane to the screen: origin plus two axes. Rotations out of
// the screen plane are seen straight on, so they squash the element rather than tilt it.
struct UiAffine {
  Vec2 origin{0, 0};
  Vec2 axisX{1, 0};
  Vec2 axisY{0, 1};

  Vec2 apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
  // Empty when the element is seen edge-on.
  std::optional<Vec2> invert(Vec2 q) const {
    float det = axisX.x * axisY.y - axisX.y * axisY.x;
    if (std::abs(det) < 1e-12f) return std::nullopt;
    Vec2 d = q - origin;
    return Vec2{(d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det};
  }
};

}  // namespace eng
