#pragma once
#include <cstdint>

#include "engine/core/math.h"

namespace eng {

// Smooth value noise that repeats every `period` lattice cells along each axis, so that a
// texture made from it tiles without seams. Values in 0..1.
float tilingNoise(Vec2 p, glm::ivec2 period, uint32_t seed);
// Several octaves of it, each twice as fine and half as strong; still 0..1 and still tiling.
float tilingFractal(Vec2 p, glm::ivec2 period, uint32_t seed, int octaves = 4);

}  // namespace eng
