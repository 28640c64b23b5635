#pragma once
// The asylum-sized benchmark level: a 65 x 30 grid of 2 m cells, corridors every fifth column
// and on every fifth row, 4 x 4 m rooms between them with one door each.
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"

namespace level_workload {

struct Box {
  eng::Vec3 center;
  eng::Vec3 size;
};

struct Level {
  std::vector<Box> walls;    // full-height wall pieces
  std::vector<Box> headers;  // lintels over the doors
  Box floor;
};

inline constexpr int kColumns = 65;
inline constexpr int kRows = 30;

inline Level makeLevel() {
  struct Id {
    int a = -1, b = -1, c = -1, d = -1;  // all -1: corridor; out of the grid: outside
    bool operator==(const Id&) const = default;
  };
  const Id outside{-2, -2, -2, -2};
  auto idOf = [&](int i, int j) -> Id {
    if (i < 0 || j < 0 || i >= kColumns || j >= kRows) return outside;
    if (i % 5 == 0 || j % 5 == 2) return Id{};
    return Id{i / 5, (i % 5 - 1) / 2, j / 5, j % 5 >= 3 ? 1 : 0};
  };
  Level level;
  level.floor = {{65, -0.1f, 30}, {130, 0.2f, 60}};
  // Edges along x lie on the line z = 2j and separate cells (i, j-1) and (i, j).
  for (int j = 0; j <= kRows; ++j)
    for (int i = 0; i < kColumns; ++i) {
      if (idOf(i, j - 1) == idOf(i, j)) continue;
      const bool door = (i % 5 == 1 || i % 5 == 3) && (j % 5 == 2 || j % 5 == 3);
      if (door)
        level.headers.push_back({{2.f * i + 1, 2.6f, 2.f * j}, {2.2f, 0.8f, 0.2f}});
      else
        level.walls.push_back({{2.f * i + 1, 1.5f, 2.f * j}, {2.2f, 3, 0.2f}});
    }
  // Edges along z lie on the line x = 2i and separate cells (i-1, j) and (i, j).
  for (int i = 0; i <= kColumns; ++i)
    for (int j = 0; j < kRows; ++j)
      if (!(idOf(i - 1, j) == idOf(i, j))) level.walls.push_back({{2.f * i, 1.5f, 2.f * j + 1}, {0.2f, 3, 2.2f}});
  return level;
}

// Every box as the navigation mesh builder sees it.
inline eng::NavGeometry navGeometry(const Level& level) {
  eng::NavGeometry g;
  g.addBox(level.floor.center, level.floor.size);
  for (const Box& b : level.walls) g.addBox(b.center, b.size);
  for (const Box& b : level.headers) g.addBox(b.center, b.size);
  return g;
}

}  // namespace level_workload
