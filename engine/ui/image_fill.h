#pragma once
#include "engine/core/math.h"

namespace eng {

// How a filled image shows only part of itself.
enum class UiFillMethod { Horizontal, Vertical, Radial360 };

// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: the
// edge midpoint it sweeps from, 0 bottom, 1 right, 2 top, 3 left.
struct UiFill {
  UiFillMethod method = UiFillMethod::Horizontal;
  int origin = 0;
  bool clockwise = true;  // radial only
  float amount = 1;
};

// One piece of the filled part, in fractions of the image's rectangle (0..1, y up), corners in
// order around it. A piece with a straight rectangle has `axisAligned` set and its corners are
// top-left, top-right, bottom-right, bottom-left.
struct UiFillPiece {
  Vec2 corners[4];
  bool axisAligned = true;
};

// The pieces that cover the filled part; returns how many of `out` it wrote (0 when empty).
int fillPieces(const UiFill& fill, UiFillPiece (&out)[4]);

}  // namespace eng
