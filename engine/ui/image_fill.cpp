/*
 * Splits the filled part of a unit square into at most four pieces: one box for straight or
 * complete fills, or one piece per started quarter turn for a radial fill.
 */
#include "engine/ui/image_fill.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
UiFillPiece box(Vec2 lo, Vec2 hi) { return {{{lo.x, hi.y}, hi, {hi.x, lo.y}, lo}, true}; }

// Where a ray from the centre at `degrees` leaves the unit square.
Vec2 edgePoint(float degrees) {
  float r = degrees * kDegToRad;
  Vec2 d{std::cos(r), std::sin(r)};
  // Dividing by the larger component stretches the ray to the border: 45 degrees gives (1, 1), 0
  // degrees gives (1, 0.5).
  return Vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

float startAngle(int origin) {
  switch (origin) {
    case 1: return 0;    // right
    case 2: return 90;   // top
    case 3: return 180;  // left
    default: return -90; // bottom
  }
}
}  // namespace

int fillPieces(const UiFill& fill, UiFillPiece (&out)[4]) {
  float a = std::clamp(fill.amount, 0.f, 1.f);
  if (a <= 0) return 0;
  if (a >= 1) {
    out[0] = box({0, 0}, {1, 1});
    return 1;
  }
  switch (fill.method) {
    case UiFillMethod::Horizontal:
      out[0] = fill.origin == 1 ? box({1 - a, 0}, {1, 1}) : box({0, 0}, {a, 1});
      return 1;
    case UiFillMethod::Vertical:
      out[0] = fill.origin == 1 ? box({0, 1 - a}, {1, 1}) : box({0, 0}, {1, a});
      return 1;
    case UiFillMethod::Radial360:
      break;
  }
  // Four quarter turns from the starting edge's midpoint, each through one corner.
  float dir = fill.clockwise ? -1.f : 1.f;
  int n = 0;
  for (int k = 0; k < 4; ++k) {
    // An amount of 0.3 is 1.2 quarters: the first piece gets 1, the second 0.2, and the third ends
    // the loop.
    float part = std::clamp(a * 4 - static_cast<float>(k), 0.f, 1.f);
    if (part <= 0) break;
    float from = startAngle(fill.origin) + dir * 90.f * static_cast<float>(k);
    Vec2 start = edgePoint(from), end = edgePoint(from + dir * 90.f * part);
    // The square's corner lies halfway through the quarter; before that the end point is repeated
    // and the piece is a triangle.
    Vec2 corner = part > 0.5f ? edgePoint(from + dir * 45.f) : end;
    out[n++] = {{Vec2(0.5f), start, corner, end}, false};
  }
  return n;
}

}  // namespace eng
