#pragma once
#include <cstdint>

#include "engine/core/math.h"

namespace eng {

// A small seedable generator (PCG32). The same seed gives the same sequence on every machine,
// which is what replays and tests rely on; the global one is seeded from the clock.
class Random {
 public:
  explicit Random(uint64_t seed = 0x853c49e6748fea9bULL);

  // The generator shared by the whole game.
  static Random& global();

  void seed(uint64_t seed);

  uint32_t nextBits();

  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform in [a, b], both ends included (also when b < a).
  float range(float a, float b);
  // Uniform whole number in [a, b): the upper end is excluded; a when the range is empty.
  int range(int a, int b);
  // Uniform whole number in [a, b], both ends included.
  int rangeInclusive(int a, int b);

  // Uniform inside (or on) the unit ball, the unit disc, and on the unit sphere.
  Vec3 insideUnitSphere();
  Vec2 insideUnitCircle();
  Vec3 onUnitSphere();

 private:
  uint32_t below(uint32_t span);  // uniform in [0, span), span > 0

  uint64_t state_ = 0;
};

}  // namespace eng
