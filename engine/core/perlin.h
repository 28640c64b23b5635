#pragma once

namespace eng {

// Smooth gradient noise, the same for the same point on every run and machine. Values lie in
// 0..1 with 0.5 at every whole-number lattice point; most of them fall between 0.2 and 0.8.
// The pattern repeats every 256 units along each axis.
float perlin(float x, float y);
float perlin(float x, float y, float z);

}  // namespace eng
