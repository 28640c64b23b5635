#pragma once
#include <limits>

#include "engine/core/math.h"

namespace eng {

// An axis-aligned box; a fresh one is empty and grows as points are added.
struct BoundingBox {
  Vec3 min{std::numeric_limits<float>::max()};
  Vec3 max{-std::numeric_limits<float>::max()};

  static BoundingBox fromCenterSize(const Vec3& center, const Vec3& size) {
    return {center - size * 0.5f, center + size * 0.5f};
  }
  bool empty() const { return min.x > max.x; }
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return empty() ? Vec3(0) : max - min; }
  void add(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void add(const BoundingBox& b) {
    if (b.empty()) return;
    add(b.min);
    add(b.max);
  }
  bool contains(const Vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
  // Distance from a point to the box, 0 inside.
  float distanceTo(const Vec3& p) const { return glm::length(glm::max(glm::max(min - p, p - max), Vec3(0))); }
  // The box around this one after a transform (the eight corners moved, then boxed again).
  BoundingBox transformed(const Mat4& m) const;
};

}  // namespace eng
