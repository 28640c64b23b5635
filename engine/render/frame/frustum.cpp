/*
 * Takes the six planes from a view-projection matrix and drops a box or sphere once one plane has
 * it wholly outside; a shape near a corner can pass unseen.
 */
#include "engine/render/frame/frustum.h"

namespace eng {

Frustum::Frustum(const Mat4& m) {
  const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // Clip space keeps -w <= x <= w, so row3 + row0 is the left side.
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (Vec4& p : planes_) {
    // Unit normals make the plane distance comparable with a sphere's radius.
    const float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
}

bool Frustum::intersects(const BoundingBox& b) const {
  if (b.empty()) return false;
  for (const Vec4& p : planes_) {
    // The corner furthest along the plane's normal; if even it is outside, the box is.
    const Vec3 far(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
    if (glm::dot(Vec3(p), far) + p.w < 0) return false;
  }
  return true;
}

bool Frustum::intersectsSphere(const Vec3& c, float r) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  return true;
}

}  // namespace eng
