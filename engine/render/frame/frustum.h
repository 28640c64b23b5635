#pragma once
#include <array>

#include "engine/core/math.h"
#include "engine/render/assets/bounding_box.h"

namespace eng {

// The six planes of a camera's view volume, for telling which things it can see.
class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);
  bool intersects(const BoundingBox& box) const;
  bool intersectsSphere(const Vec3& centre, float radius) const;

 private:
  std::array<Vec4, 6> planes_;  // xyz inward normal, w offset
};

}  // namespace eng
