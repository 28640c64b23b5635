#pragma once
// Points on the ground plane sorted into square cells, so that the points near a place are
// found from the nine cells around it instead of by looking at every point. It is rebuilt
// whenever the points move (every step, for walkers): a rebuild is linear in the points, and
// nothing is allocated once it has held as many.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class PointGrid {
 public:
  // `count` points, point i at `position(i)` (or left out when `position` gives false).
  template <class Position>
  void rebuild(float cellSize, size_t count, Position&& position) {
    cell_ = cellSize > 0 ? cellSize : 1.f;
    size_t buckets = 16;
    while (buckets < 2 * count) buckets *= 2;
    heads_.assign(buckets, -1);
    next_.assign(count, -1);
    keys_.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
      Vec3 p;
      if (!position(i, p)) continue;
      keys_[i] = keyOf(cellOf(p.x), cellOf(p.z));
      int32_t& head = heads_[bucketOf(keys_[i])];
      next_[i] = head;
      head = int32_t(i);
    }
  }

  // The points in the cell of `p` and the eight around it, in ascending order: within one
  // cell's size of `p` every point is among them.
  void near(const Vec3& p, std::vector<uint32_t>& found) const {
    found.clear();
    if (heads_.empty()) return;
    const int64_t cx = cellOf(p.x), cz = cellOf(p.z);
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dz = -1; dz <= 1; ++dz) {
        const uint64_t key = keyOf(cx + dx, cz + dz);
        for (int32_t i = heads_[bucketOf(key)]; i >= 0; i = next_[size_t(i)])
          if (keys_[size_t(i)] == key) found.push_back(uint32_t(i));
      }
    std::sort(found.begin(), found.end());
  }

 private:
  int64_t cellOf(float v) const {
    const float c = v / cell_;
    return std::isfinite(c) ? int64_t(std::floor(std::clamp(c, -1e9f, 1e9f))) : 0;
  }
  static uint64_t keyOf(int64_t x, int64_t z) { return (uint64_t(x) << 32) ^ (uint64_t(z) & 0xffffffffu); }
  size_t bucketOf(uint64_t key) const {
    return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (heads_.size() - 1);
  }

  float cell_ = 1;
  std::vector<int32_t> heads_, next_;
  std::vector<uint64_t> keys_;
};

}  // namespace eng
