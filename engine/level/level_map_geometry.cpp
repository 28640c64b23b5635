// Turns a read level grid into boxes, ramp triangles and markers.
#include "engine/level/level_grid.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace eng::level {
namespace {

constexpr float kSlabThickness = 0.2f;  // under the lowest floor and above the walls

struct Cell {
  int column, row;
};

// West, north, east, south: the order in which a cell looks for the floor beside it.
constexpr Cell kAround[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

struct Builder {
  const Grid& grid;
  const Storey& storey;
  const Storey* above;  // null on the top storey
  int index = 0;        // of the storey, from 0
  std::string_view file;
  LevelMap& out;
  float base = 0;       // the bottom of this storey's floor slab
  float offset = 0;     // this storey's floors and walls stand this far above the ground's
  std::vector<char> stairCells;  // cells of this storey's stair runs, by row and column

  LevelMapError fail(int column, int row, std::string message) const {
    return {std::string(file), storey.firstRowLine + row, column + 1, std::move(message)};
  }

  char at(int column, int row) const { return storey.at(column, row); }
  bool isStair(int column, int row) const {
    return row >= 0 && row < grid.rows && column >= 0 && column < grid.columns && stairCells[row * grid.columns + column];
  }

  float plainHeight(char c) const { return c == '.' ? grid.floorHeight : grid.regions[c - '0'].height; }
  bool standsOnFloor(char c) const { return isPlainFloor(c) || c == 'D' || isMarker(grid, c); }
  bool open(char c) const { return c != ' ' && c != '#'; }

  // A doorway or a marker has no height of its own: it takes the floor beside it. Heights are
  // the storey's own, from its floor level.
  float floorAt(const Storey& on, int column, int row) const {
    const char c = on.at(column, row);
    if (isPlainFloor(c)) return plainHeight(c);
    for (const Cell& d : kAround) {
      const char n = on.at(column + d.column, row + d.row);
      if (isPlainFloor(n)) return plainHeight(n);
    }
    return grid.floorHeight;
  }
  float floorAt(int column, int row) const { return floorAt(storey, column, row); }

  Vec3 cellCentre(int column, int row, float y) const {
    return {(column + 0.5f) * grid.cellSize, offset + y, (row + 0.5f) * grid.cellSize};
  }

  // Greedy rectangles over the cells that `key` gives the same non-negative number, so that a
  // room's floor is one box instead of one per cell.
  template <typename Key, typename Emit>
  void rectangles(Key key, Emit emit) const {
    const int rows = grid.rows;
    std::vector<int> keys(std::size_t(rows) * grid.columns);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < grid.columns; ++c) keys[r * grid.columns + c] = key(c, r);
    auto at = [&](int c, int r) -> int& { return keys[r * grid.columns + c]; };
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < grid.columns; ++c) {
        const int k = at(c, r);
        if (k < 0) continue;
        int width = 1;
        while (c + width < grid.columns && at(c + width, r) == k) ++width;
        int height = 1;
        while (r + height < rows &&
               std::all_of(&at(c, r + height), &at(c, r + height) + width, [k](int v) { return v == k; }))
          ++height;
        for (int rr = r; rr < r + height; ++rr) std::fill(&at(c, rr), &at(c, rr) + width, -1);
        emit(k, c, r, width, height);
      }
    }
  }

  // `y0` and `y1` are the storey's own heights.
  void box(SurfaceKind kind, int c, int r, int width, int height, float y0, float y1) {
    const float s = grid.cellSize;
    out.boxes.push_back({kind, {(c + width * 0.5f) * s, offset + (y0 + y1) * 0.5f, (r + height * 0.5f) * s},
                         {width * s, y1 - y0, height * s}});
  }

  void floors() {
    // One key per distinct (height, kind).
    std::map<std::pair<float, bool>, int> ids;
    std::vector<std::pair<float, bool>> byId;
    rectangles(
        [&](int c, int r) {
          const char ch = at(c, r);
          if (!standsOnFloor(ch)) return -1;
          const bool step = ch >= '1' && ch <= '9' && grid.regions[ch - '0'].step;
          const auto k = std::make_pair(floorAt(c, r), step);
          auto [it, added] = ids.try_emplace(k, int(byId.size()));
          if (added) byId.push_back(k);
          return it->second;
        },
        [&](int k, int c, int r, int w, int h) {
          box(byId[k].second ? SurfaceKind::Step : SurfaceKind::Floor, c, r, w, h, base, byId[k].first);
        });
  }

  void walls() {
    rectangles([&](int c, int r) { return at(c, r) == '#' ? 0 : -1; },
               [&](int, int c, int r, int w, int h) { box(SurfaceKind::Wall, c, r, w, h, base, grid.wallHeight); });
  }

  // Under a storey the roof also covers the walls' tops, so that nothing shows between the
  // walls below and those above; it is left open over a stair.
  void ceiling() {
    if (!grid.ceiling && !above) return;
    rectangles([&](int c, int r) { return (open(at(c, r)) || (above && at(c, r) == '#')) && !isStair(c, r) ? 0 : -1; },
               [&](int, int c, int r, int w, int h) {
                 box(SurfaceKind::Ceiling, c, r, w, h, grid.wallHeight, grid.wallHeight + kSlabThickness);
               });
  }

  std::optional<LevelMapError> doors() {
    for (int r = 0; r < grid.rows; ++r) {
      for (int c = 0; c < grid.columns; ++c) {
        const char ch = at(c, r);
        if (!isDoorway(grid, ch)) continue;
        const bool acrossX = at(c - 1, r) == '#' && at(c + 1, r) == '#';
        const bool acrossZ = at(c, r - 1) == '#' && at(c, r + 1) == '#';
        if (acrossX == acrossZ)
          return fail(c, r, "a doorway needs wall on two opposite sides and open floor on the others");
        const float floor = floorAt(c, r);
        const float top = floor + grid.doorHeight;
        if (top < grid.wallHeight) box(SurfaceKind::DoorFrame, c, r, 1, 1, top, grid.wallHeight);
        const std::string& name = ch == 'D' ? std::string("door") : markerKind(grid, ch).name;
        out.markers.push_back({name, cellCentre(c, r, floor), acrossX ? 0.f : 90.f, c, r, index, true});
      }
    }
    return std::nullopt;
  }

  void markers() {
    for (int r = 0; r < grid.rows; ++r)
      for (int c = 0; c < grid.columns; ++c) {
        const char ch = at(c, r);
        if (!isMarker(grid, ch) || isDoorway(grid, ch)) continue;
        const MarkerKind& kind = markerKind(grid, ch);
        out.markers.push_back({kind.name, cellCentre(c, r, floorAt(c, r)), kind.yaw, c, r, index});
      }
  }

  void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& inside) {
    for (auto [p, q, s] : {std::array{a, b, c}, std::array{a, c, d}}) {
      const Vec3 n = glm::cross(q - p, s - p);
      if (glm::length(n) < 1e-6f) continue;  // a face of no height
      if (glm::dot(n, (p + q + s) / 3.f - inside) < 0) std::swap(q, s);
      out.triangles.push_back({SurfaceKind::Ramp, p, q, s});
    }
  }

  // A lane of ramp cells is a closed wedge from the floor before its run to the one after.
  std::optional<LevelMapError> ramps() {
    stairCells.assign(std::size_t(grid.rows) * grid.columns, 0);
    for (int r = 0; r < grid.rows; ++r) {
      for (int c = 0; c < grid.columns; ++c) {
        const char ch = at(c, r);
        if (!isRamp(ch)) continue;
        const Cell d = ch == '>' ? Cell{1, 0} : ch == '<' ? Cell{-1, 0} : ch == '^' ? Cell{0, -1} : Cell{0, 1};
        if (at(c - d.column, r - d.row) == ch) continue;  // not the low end of its run
        int length = 1;
        while (at(c + d.column * length, r + d.row * length) == ch) ++length;
        const Cell low{c - d.column, r - d.row};
        const Cell high{c + d.column * length, r + d.row * length};
        const bool stair = at(high.column, high.row) == ' ' && above && standsOnFloor(above->at(high.column, high.row));
        if (!standsOnFloor(at(low.column, low.row)) || (!stair && !standsOnFloor(at(high.column, high.row))))
          return fail(c, r, "a ramp needs floor just before and just after its run (or, for a stair, on the storey above)");
        const float y0 = floorAt(low.column, low.row);
        const float y1 = stair ? out.storeyHeight + floorAt(*above, high.column, high.row) : floorAt(high.column, high.row);
        if (y0 == y1) return fail(c, r, "a ramp must join two different floor heights");
        for (int i = 0; i < length && stair; ++i) {
          const int cc = c + d.column * i, rr = r + d.row * i;
          if (above->at(cc, rr) != ' ')
            return {LevelMapError{std::string(file), above->firstRowLine + rr, cc + 1,
                                  "the storey above must leave the cells over a stair empty (' ')"}};
          stairCells[rr * grid.columns + cc] = 1;
        }
        wedge(c, r, d, length, y0, y1);
      }
    }
    return std::nullopt;
  }

  void wedge(int c, int r, Cell d, int length, float lowY, float highY) {
    const float s = grid.cellSize;
    // Cell rectangle of the run, then its low and high edges in world x, z.
    const int c1 = c + d.column * (length - 1), r1 = r + d.row * (length - 1);
    const float x0 = std::min(c, c1) * s, x1 = (std::max(c, c1) + 1) * s;
    const float z0 = std::min(r, r1) * s, z1 = (std::max(r, r1) + 1) * s;
    Vec3 l0, l1, h0, h1;  // low edge ends and high edge ends, on the ground plane
    if (d.column > 0) l0 = {x0, 0, z0}, l1 = {x0, 0, z1}, h0 = {x1, 0, z0}, h1 = {x1, 0, z1};
    if (d.column < 0) l0 = {x1, 0, z0}, l1 = {x1, 0, z1}, h0 = {x0, 0, z0}, h1 = {x0, 0, z1};
    if (d.row > 0) l0 = {x0, 0, z0}, l1 = {x1, 0, z0}, h0 = {x0, 0, z1}, h1 = {x1, 0, z1};
    if (d.row < 0) l0 = {x0, 0, z1}, l1 = {x1, 0, z1}, h0 = {x0, 0, z0}, h1 = {x1, 0, z0};
    auto at = [this](Vec3 p, float y) { return Vec3(p.x, offset + y, p.z); };
    const Vec3 inside((x0 + x1) / 2, offset + (base + std::min(lowY, highY)) / 2, (z0 + z1) / 2);
    quad(at(l0, lowY), at(l1, lowY), at(h1, highY), at(h0, highY), inside);   // the slope
    quad(at(l0, base), at(h0, base), at(h1, base), at(l1, base), inside);     // underside
    quad(at(l0, base), at(l1, base), at(l1, lowY), at(l0, lowY), inside);     // low end
    quad(at(h0, base), at(h0, highY), at(h1, highY), at(h1, base), inside);   // high end
    quad(at(l0, base), at(l0, lowY), at(h0, highY), at(h0, base), inside);    // one side
    quad(at(l1, base), at(h1, base), at(h1, highY), at(l1, lowY), inside);    // the other
  }
};

}  // namespace

std::optional<LevelMapError> buildGeometry(const Grid& grid, std::string_view file, LevelMap& out) {
  out.cellSize = grid.cellSize;
  out.wallHeight = grid.wallHeight;
  out.doorHeight = grid.doorHeight;
  out.columns = grid.columns;
  out.rows = grid.rows;
  out.storeys = int(grid.storeys.size());
  float lowest = grid.floorHeight;
  for (const auto& region : grid.regions)
    if (region.declared) lowest = std::min(lowest, region.height);
  // A storey's floor slab lies on the roof of the one below.
  out.storeyHeight = grid.wallHeight + 2 * kSlabThickness - lowest;
  for (std::size_t i = 0; i < grid.storeys.size(); ++i) {
    const Storey* above = i + 1 < grid.storeys.size() ? &grid.storeys[i + 1] : nullptr;
    Builder b{grid, grid.storeys[i], above, int(i), file, out};
    b.offset = float(i) * out.storeyHeight;
    b.base = lowest - kSlabThickness;
    if (auto e = b.doors()) return e;
    if (auto e = b.ramps()) return e;
    b.floors();
    b.walls();
    b.ceiling();
    b.markers();
  }
  return std::nullopt;
}

}  // namespace eng::level
