#pragma once
// Exact casts against a box, in the box's own frame (its centre at the origin, its faces
// square to the axes). Most of a level is boxes: these answer them without the general convex
// cast, which closes in on every shape by iteration.
#include "engine/core/math.h"

#include <optional>

namespace eng {

struct BoxCastHit {
  float along = 0;  // how far along the cast: a distance for rays, a fraction for sweeps
  Vec3 normal{0};   // out of the box, unit length
  Vec3 point{0};    // on the box's surface
};

// A ray from `origin` along the unit `direction`, at most `maxDistance` long, against the box
// of half size `half`. A ray that starts inside the box does not hit it.
std::optional<BoxCastHit> rayIntoBox(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     const Vec3& half);

// An upright capsule (its centre, its radius, half the length of its straight part) moved by
// `motion` against the box of half size `half`: where it first touches, as a fraction of the
// motion. Call it only for a capsule that starts clear of the box.
std::optional<BoxCastHit> capsuleIntoBox(const Vec3& centre, float radius, float halfCylinder,
                                         const Vec3& motion, const Vec3& half);
// Whether the capsule keeps some distance from the box.
bool capsuleClearOfBox(const Vec3& centre, float radius, float halfCylinder, const Vec3& half);

}  // namespace eng
