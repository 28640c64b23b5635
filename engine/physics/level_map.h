#pragma once
// A level's static geometry, read from a text map under content/maps/: a header of settings
// and then a grid of characters, one per cell. The same plain geometry feeds the colliders,
// the renderer's meshes and the navigation mesh.
//
//   # comment (header only)         cell 1          metres per cell (x by column, z by row)
//   wall 3        wall top (y)      door 2.2        door opening above its floor
//   floor 0       height of '.'     ceiling yes     a slab over every open cell
//   region 1 0.25 step              cells '1' stand 0.25 high and are steps ('1'..'9')
//   marker P player_start           letter P marks a named place on the floor
//   marker b bed 90                 ... and what stands there faces 90 degrees (about +y)
//   doorway C shut_door             letter C is a doorway like 'D', its marker named shut_door
//   map                             the grid follows to the end of the file
//   storey                          (in the grid) the grid of the storey above follows
//
// Grid: ' ' nothing, '#' wall, '.' floor, '1'..'9' floor of a region, 'D' a doorway through
// a wall line, '>' '<' '^' 'v' a ramp rising toward +x, -x, -z (up the page), +z, joining the
// floors before and after its run; any declared letter is a marker on the floor beside it.
//
// Storeys: each stands on the roof of the one below (its floor `storeyHeight` higher) and
// reads its cells with the same settings. A ramp whose run ends in nothing (' ') is a stair:
// it climbs to the floor of the storey above at that cell. The roof over a stair is left
// open, and the storey above must leave the cells over the run empty, to make the well.
#include "engine/core/math.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class SurfaceKind { Floor, Wall, Ceiling, DoorFrame, Step, Ramp };
std::string_view surfaceKindName(SurfaceKind kind);

struct LevelBox {
  SurfaceKind kind = SurfaceKind::Floor;
  Vec3 center{0};
  Vec3 size{0};
};

// Counter-clockwise seen from outside the solid.
struct LevelTriangle {
  SurfaceKind kind = SurfaceKind::Ramp;
  Vec3 a{0}, b{0}, c{0};
};

struct LevelMarker {
  std::string name;
  Vec3 position{0};  // the cell's centre on its floor
  float yaw = 0;     // degrees; a doorway's is the way through it (0: along z, 90: along x)
  int column = 0;
  int row = 0;
  int storey = 0;    // from 0, the ground
  bool doorway = false;  // a 'D' or a declared doorway kind, rather than a thing on the floor
};

struct LevelMap {
  std::string name;
  float cellSize = 1;
  float wallHeight = 3;
  float doorHeight = 2.2f;
  int columns = 0;
  int rows = 0;
  int storeys = 1;
  float storeyHeight = 0;  // from one storey's floor to the next one's
  std::vector<LevelBox> boxes;
  std::vector<LevelTriangle> triangles;
  std::vector<LevelMarker> markers;  // a 'D' doorway is a marker named "door"

  const LevelMarker* marker(std::string_view name) const;  // the first of that name
  std::vector<const LevelMarker*> markersNamed(std::string_view name) const;
};

struct LevelMapError {
  std::string file;
  int line = 0;    // from 1
  int column = 0;  // from 1; 0 when the whole file is meant
  std::string message;
  std::string text() const;  // "file:line:column: message"
};

struct LevelMapResult {
  std::optional<LevelMap> map;
  LevelMapError error;
  bool ok() const { return map.has_value(); }
};

LevelMapResult parseLevelMap(std::string_view text, std::string_view fileName);
// Reads content/maps/<name>.map. A name is letters, digits, '_' and '-' only, so that a
// scene's field can never reach outside the maps folder.
LevelMapResult loadLevelMap(std::string_view name);
// The same map read once and shared by everyone who builds from it (the colliders, the meshes,
// the markers, the navigation), from any thread; null with `error` set when it cannot be read.
std::shared_ptr<const LevelMap> sharedLevelMap(std::string_view name, LevelMapError& error);

}  // namespace eng
