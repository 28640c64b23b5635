#include "engine/core/point_grid.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

// Every point within a cell's size of a place is among those the grid names, in ascending
// order, and points left out are never named, whatever their spread (negative places included).
TEST(PointGrid, NamesEveryPointWithinACellOfAPlace) {
  std::vector<Vec3> points;
  for (int i = 0; i < 500; ++i)
    points.push_back({std::sin(0.37f * i) * 40, 0.1f * float(i % 7), std::cos(0.53f * i) * 25 - 10});
  PointGrid grid;
  const float cell = 3;
  grid.rebuild(cell, points.size(), [&](size_t i, Vec3& p) {
    p = points[i];
    return i % 10 != 3;
  });
  std::vector<uint32_t> found;
  for (size_t k = 0; k < points.size(); k += 7) {
    const Vec3 at = points[k] + Vec3(1.1f, 0, -0.7f);
    grid.near(at, found);
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    for (size_t i = 0; i < points.size(); ++i) {
      const bool named = std::find(found.begin(), found.end(), uint32_t(i)) != found.end();
      if (i % 10 == 3) EXPECT_FALSE(named);
      else if (std::hypot(points[i].x - at.x, points[i].z - at.z) <= cell) EXPECT_TRUE(named) << i;
    }
  }
}
