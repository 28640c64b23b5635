/*
 * Checks the generator's ranges, spread, repeatability and unit shapes. Fixed seeds make the
 * statistical checks give the same result on every run, and two special seeds force the extreme
 * draws that random sampling would hardly ever meet.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

using namespace eng;

// Seeds whose first draw is the lowest and the highest bit pattern a float draw can turn into.
constexpr uint64_t kSeedLowestDraw = 10483741;
constexpr uint64_t kSeedHighestDraw = 6789416;

TEST(Random, FloatRangeReachesBothEnds) {
  struct Case {
    float a, b;
  };
  for (Case c : {Case{-8.f, 8.f}, Case{0.f, 100.f}, Case{0.85f, 1.15f}, Case{3.f, 1.f}}) {
    // Exact comparison, so rounding may not push a draw past an end or short of it. With the
    // reversed pair 3..1 the lowest draw still gives the first argument.
    EXPECT_EQ(Random(kSeedLowestDraw).range(c.a, c.b), c.a);
    EXPECT_EQ(Random(kSeedHighestDraw).range(c.a, c.b), c.b);
  }
  EXPECT_EQ(Random(kSeedLowestDraw).value(), 0.f);
  EXPECT_EQ(Random(kSeedHighestDraw).value(), 1.f);
}

TEST(Random, FloatRangeStaysInsideAndSpreads) {
  Random r(7);
  float lo = 1, hi = 0, sum = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.range(0.05f, 0.15f);
    ASSERT_GE(v, 0.05f);
    ASSERT_LE(v, 0.15f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
  }
  EXPECT_LT(lo, 0.051f);
  EXPECT_GT(hi, 0.149f);
  // The mean of 20000 even draws over a width of 0.1 strays by about 0.0002, a tenth of the
  // tolerance.
  EXPECT_NEAR(sum / 20000, 0.1f, 0.002f);
}

TEST(Random, SameSeedRepeatsTheSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.nextBits();
    EXPECT_EQ(x, b.nextBits());
    // Two seeds may agree on single draws, so one difference anywhere is enough.
    differs |= x != c.nextBits();
  }
  EXPECT_TRUE(differs);
  // Both have advanced 100 draws; seeding again must reset them fully.
  a.seed(42);
  b.seed(42);
  EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

TEST(Random, IntegerRanges) {
  Random r(3);
  std::set<int> exclusive, inclusive;
  for (int i = 0; i < 2000; ++i) {
    exclusive.insert(r.range(0, 4));
    inclusive.insert(r.rangeInclusive(-3, 3));
  }
  EXPECT_EQ(exclusive, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(inclusive, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 2), 5);
  EXPECT_EQ(r.rangeInclusive(4, 4), 4);
  // This range holds 2^32 values, a count that wraps to 0 in 32 bits.
  int wide = r.rangeInclusive(INT_MIN, INT_MAX);  // must not overflow
  (void)wide;
}

TEST(Random, PointsInAndOnTheUnitShapes) {
  Random r(11);
  Vec3 mean{0};
  float farthest = 0;
  for (int i = 0; i < 5000; ++i) {
    Vec3 p = r.insideUnitSphere();
    ASSERT_LE(glm::length(p), 1.0001f);
    farthest = std::max(farthest, glm::length(p));
    mean += p;
    ASSERT_LE(glm::length(r.insideUnitCircle()), 1.0001f);
    ASSERT_NEAR(glm::length(r.onUnitSphere()), 1.f, 1e-5f);
  }
  mean /= 5000.f;
  // With points spread evenly by volume, about 3% lie beyond 0.99, some 150 of the 5000.
  EXPECT_GT(farthest, 0.99f);
  EXPECT_LT(glm::length(mean), 0.05f);
}
