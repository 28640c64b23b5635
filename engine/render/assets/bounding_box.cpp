#include "engine/render/assets/bounding_box.h"

namespace eng {

BoundingBox BoundingBox::transformed(const Mat4& m) const {
  if (empty()) return {};
  // Arvo's method: each axis of the matrix stretches the box independently.
  const Vec3 t(m[3]);
  BoundingBox out{t, t};
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) {
      const float a = m[col][row] * min[col];
      const float b = m[col][row] * max[col];
      out.min[row] += glm::min(a, b);
      out.max[row] += glm::max(a, b);
    }
  return out;
}

}  // namespace eng
