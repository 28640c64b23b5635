#pragma once
// Internal to the level map reader: the file's settings and its grid of cells as read, before
// they are turned into geometry.
#include "engine/level/level_map.h"

#include <array>

namespace eng::level {

struct Region {
  bool declared = false;
  float height = 0;
  bool step = false;
};

struct MarkerKind {
  std::string name;  // empty: the letter is no marker
  float yaw = 0;
  bool doorway = false;  // the letter is a doorway like 'D', whose marker has this name
};

// One storey's cells, as written between `map` (or `storey`) and the next `storey`.
struct Storey {
  std::vector<std::string> rows;
  int firstRowLine = 0;  // the file line of row 0

  char at(int column, int row) const {
    if (row < 0 || row >= int(rows.size()) || column < 0 || column >= int(rows[row].size())) return ' ';
    return rows[row][column];
  }
};

struct Grid {
  float cellSize = 1;
  float wallHeight = 3;
  float doorHeight = 2.2f;
  float floorHeight = 0;
  bool ceiling = true;
  int wallLine = 0;                   // where `wall` was set, for its error
  std::array<Region, 10> regions;     // by digit, 1..9
  std::array<MarkerKind, 256> markers;  // by byte: a map's cell may be any byte, whatever the sign of char
  std::vector<Storey> storeys;        // from the ground up
  int columns = 0;
  int rows = 0;                       // of the longest storey
};

bool isRamp(char c);
bool isPlainFloor(char c);
MarkerKind& markerKind(Grid& grid, char c);
const MarkerKind& markerKind(const Grid& grid, char c);
bool isMarker(const Grid& grid, char c);
bool isDoorway(const Grid& grid, char c);

// Fills `out` with boxes, triangles and markers; an error names the cell that cannot be built.
std::optional<LevelMapError> buildGeometry(const Grid& grid, std::string_view file, LevelMap& out);

}  // namespace eng::level
