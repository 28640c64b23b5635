#include "engine/physics/box_casts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kParallel = 1e-12f;

// The first t in [0, 1] at which o + t v comes within `radius` of the segment a-b, for a point
// that starts farther away: the side of the cylinder round the segment, or either ball at its
// ends, whichever comes first.
float intoCapsule(const Vec3& o, const Vec3& v, const Vec3& a, const Vec3& b, float radius) {
  float best = kInfinity;
  const Vec3 d = b - a, m = o - a;
  const float dd = glm::dot(d, d), md = glm::dot(m, d), nd = glm::dot(v, d);
  const float nn = glm::dot(v, v), mn = glm::dot(m, v);
  const float A = dd * nn - nd * nd;
  if (A > kParallel * dd * nn) {
    const float B = dd * mn - nd * md, C = dd * (glm::dot(m, m) - radius * radius) - md * md;
    const float disc = B * B - A * C;
    if (disc >= 0) {
      const float t = (-B - std::sqrt(disc)) / A;
      const float s = md + t * nd;
      if (t >= 0 && t <= 1 && s >= 0 && s <= dd) best = t;
    }
  }
  for (const Vec3& c : {a, b}) {
    const Vec3 w = o - c;
    const float bq = glm::dot(w, v), cq = glm::dot(w, w) - radius * radius;
    const float disc = bq * bq - nn * cq;
    if (disc < 0 || nn <= 0) continue;
    const float t = (-bq - std::sqrt(disc)) / nn;
    if (t >= 0 && t <= 1) best = std::min(best, t);
  }
  return best;
}

// Where the point o + t v, t in [0, 1], enters the box of half size `half` grown by `radius`
// on every side: t, or nothing.
std::optional<float> intoSlabs(const Vec3& o, const Vec3& v, const Vec3& half) {
  float enter = -kInfinity, leave = kInfinity;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(v[k]) < kParallel) {
      if (std::abs(o[k]) > half[k]) return std::nullopt;
      continue;
    }
    float near = (-half[k] - o[k]) / v[k], far = (half[k] - o[k]) / v[k];
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
    if (enter > leave) return std::nullopt;
  }
  if (enter > 1 || leave < 0) return std::nullopt;
  return std::max(enter, 0.f);
}

}  // namespace

std::optional<BoxCastHit> rayIntoBox(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     const Vec3& half) {
  float enter = -kInfinity, leave = kInfinity;
  int face = -1;
  float side = 0;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(direction[k]) < kParallel) {
      if (std::abs(origin[k]) > half[k]) return std::nullopt;
      continue;
    }
    float near = (-half[k] - origin[k]) / direction[k], far = (half[k] - origin[k]) / direction[k];
    float s = -1;
    if (near > far) {
      std::swap(near, far);
      s = 1;
    }
    if (near > enter) {
      enter = near;
      face = k;
      side = s;
    }
    leave = std::min(leave, far);
    if (enter > leave) return std::nullopt;
  }
  if (face < 0 || enter < 0 || enter > maxDistance) return std::nullopt;
  BoxCastHit hit;
  hit.along = enter;
  hit.normal[face] = side;
  hit.point = origin + direction * enter;
  return hit;
}

bool capsuleClearOfBox(const Vec3& centre, float radius, float halfCylinder, const Vec3& half) {
  // The capsule is a ball swept along its straight part: the box stretched by that part keeps
  // the ball's centre as far from it as the box keeps the capsule's axis.
  const Vec3 core(half.x, half.y + halfCylinder, half.z);
  const Vec3 gap = centre - glm::clamp(centre, -core, core);
  return glm::dot(gap, gap) > radius * radius;
}

std::optional<BoxCastHit> capsuleIntoBox(const Vec3& centre, float radius, float halfCylinder,
                                         const Vec3& motion, const Vec3& half) {
  // The capsule's centre against the stretched box with rounded edges: flat faces pushed out
  // by the radius, and capsules of that radius along the edges.
  const Vec3 core(half.x, half.y + halfCylinder, half.z);
  const std::optional<float> slabs = intoSlabs(centre, motion, core + Vec3(radius));
  if (!slabs) return std::nullopt;
  float t = *slabs;
  const Vec3 entry = centre + motion * t;
  int outside = 0;
  Vec3 corner(0);
  for (int k = 0; k < 3; ++k) {
    corner[k] = entry[k] < 0 ? -core[k] : core[k];
    if (std::abs(entry[k]) > core[k]) ++outside;
  }
  if (outside >= 2) {
    // Entered by an edge or a corner of the grown box: the hit, if any, is on the rounding.
    float best = kInfinity;
    for (int k = 0; k < 3; ++k) {
      if (outside == 2 && std::abs(entry[k]) > core[k]) continue;  // the edge runs along k
      Vec3 a = corner, b = corner;
      if (outside == 2) {
        a[k] = -core[k];
        b[k] = core[k];
      } else {
        b[k] = -corner[k];
      }
      best = std::min(best, intoCapsule(centre, motion, a, b, radius));
    }
    if (best == kInfinity) return std::nullopt;
    t = best;
  }
  const Vec3 at = centre + motion * t;
  const Vec3 nearest = glm::clamp(at, -core, core);
  const Vec3 gap = at - nearest;
  const float length = glm::length(gap);
  BoxCastHit hit;
  hit.along = t;
  if (length > 1e-6f) {
    hit.normal = gap / length;
  } else {
    // Touching at the very start of the motion, or a rounding error: push straight back.
    const float m = glm::length(motion);
    hit.normal = m > 0 ? -motion / m : Vec3(0, 1, 0);
  }
  hit.point = {nearest.x, std::clamp(nearest.y, -half.y, half.y), nearest.z};
  return hit;
}

}  // namespace eng
