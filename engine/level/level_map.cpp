/*
 * Turns the text of a level map into a LevelMap, or into one error that says where reading
 * stopped. Settings run up to the `map` line, and all that follows is grid, storey by storey.
 * Reader fills a Grid and checks its cells once every declaration is known; buildGeometry then
 * makes boxes, triangles and markers from it. Inside, an empty optional means success, and the
 * first error ends the work. Loading by name adds the file read, and a cache behind a mutex shares
 * loaded maps between callers.
 */
#include "engine/level/level_map.h"

#include "engine/core/file_read.h"
#include "engine/core/content.h"
#include "engine/level/level_grid.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace eng {

std::string_view surfaceKindName(SurfaceKind kind) {
  switch (kind) {
    case SurfaceKind::Floor: return "floor";
    case SurfaceKind::Wall: return "wall";
    case SurfaceKind::Ceiling: return "ceiling";
    case SurfaceKind::DoorFrame: return "door frame";
    case SurfaceKind::Step: return "step";
    case SurfaceKind::Ramp: return "ramp";
  }
  return "floor";
}

const LevelMarker* LevelMap::marker(std::string_view wanted) const {
  // The first marker of that name wins. The pointer leads into the markers vector, so it lasts
  // only as long as that vector is unchanged.
  auto it = std::find_if(markers.begin(), markers.end(), [&](const auto& m) { return m.name == wanted; });
  return it == markers.end() ? nullptr : &*it;
}

std::vector<const LevelMarker*> LevelMap::markersNamed(std::string_view wanted) const {
  std::vector<const LevelMarker*> found;
  for (const auto& m : markers)
    if (m.name == wanted) found.push_back(&m);
  return found;
}

std::string LevelMapError::text() const {
  if (column > 0) return fmt::format("{}:{}:{}: {}", file, line, column, message);
  if (line > 0) return fmt::format("{}:{}: {}", file, line, message);
  return fmt::format("{}: {}", file, message);
}

namespace level {

bool isRamp(char c) { return c == '>' || c == '<' || c == '^' || c == 'v'; }
bool isPlainFloor(char c) { return c == '.' || (c >= '1' && c <= '9'); }
MarkerKind& markerKind(Grid& grid, char c) { return grid.markers[static_cast<unsigned char>(c)]; }
const MarkerKind& markerKind(const Grid& grid, char c) { return grid.markers[static_cast<unsigned char>(c)]; }
// Also true for a letter declared with `doorway`, as it has a name too; code that wants plain
// markers must rule out isDoorway as well.
bool isMarker(const Grid& grid, char c) { return !markerKind(grid, c).name.empty(); }
bool isDoorway(const Grid& grid, char c) { return c == 'D' || markerKind(grid, c).doorway; }

}  // namespace level

namespace {

constexpr float kMaxCellSize = 10;
constexpr float kMaxHeight = 1000;
constexpr int kMaxCells = 1000;  // per side: far beyond a level, well short of running out of memory

struct Token {
  std::string_view text;
  int column;  // from 1
};

// A '#' starts a comment even in the middle of a word: "wall 3#x" gives "wall" at column 1 and "3"
// at column 6. The tokens are views into the line and must not outlive its text.
std::vector<Token> tokens(std::string_view line) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') ++i;
    out.push_back({line.substr(start, i - start), int(start) + 1});
  }
  return out;
}

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  // The test allows start to equal the size, so text ending in a newline yields one last empty
  // line, and empty text yields a single empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (end == text.size()) break;
    start = end + 1;
  }
  return out;
}

// Neither '/' nor '.' passes, so an accepted map name stays a single file name within its folder.
bool isName(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

// Reads the header and the grid. Geometry comes after, from the finished grid.
class Reader {
 public:
  explicit Reader(std::string_view file) : file_(file) {}

  std::optional<LevelMapError> read(std::string_view text, level::Grid& grid) {
    const auto all = lines(text);
    std::size_t i = 0;
    for (; i < all.size(); ++i) {
      // fail reports line_, so it has to be set before anything on the line is parsed.
      line_ = int(i) + 1;
      const auto words = tokens(all[i]);
      if (words.empty()) continue;
      if (words[0].text == "map") {
        if (words.size() > 1) return fail(words[1].column, "nothing may follow 'map' on its line");
        break;
      }
      if (auto e = setting(words, grid)) return e;
    }
    if (i >= all.size())
      return LevelMapError{file_, 0, 0, "no 'map' line: the grid must follow a line that says map"};
    // Each `storey` line starts the grid of the storey above the one before it.
    grid.storeys.push_back({{}, int(i) + 2});
    for (std::size_t r = i + 1; r < all.size(); ++r) {
      const auto words = tokens(all[r]);
      // Only a word at the very start of a line separates storeys. Tokens serve for this test
      // alone, since in the grid '#' is a wall and not a comment.
      if (!words.empty() && words[0].text == "storey" && words[0].column == 1) {
        line_ = int(r) + 1;
        if (words.size() > 1) return fail(words[1].column, "nothing may follow 'storey' on its line");
        if (auto e = endStorey(grid)) return e;
        grid.storeys.push_back({{}, int(r) + 2});
        continue;
      }
      // The raw line is kept, with its leading spaces and any blank rows above the first cells,
      // because a cell's place in the text is its place in the level.
      grid.storeys.back().rows.emplace_back(all[r]);
    }
    if (auto e = endStorey(grid)) return e;
    return cells(grid);
  }

 private:
  // Closes the last storey in the list, so it must run before the next one is pushed. Only blank
  // rows at the end are dropped; removing leading ones would shift the storey against its
  // neighbours.
  std::optional<LevelMapError> endStorey(level::Grid& grid) {
    auto& rows = grid.storeys.back().rows;
    while (!rows.empty() && rows.back().find_first_not_of(' ') == std::string::npos) rows.pop_back();
    if (rows.empty()) {
      // The line before the first row is the `map` or `storey` line itself, which is where an
      // empty grid is reported.
      const int line = grid.storeys.back().firstRowLine - 1;
      return LevelMapError{file_, line, 0, grid.storeys.size() == 1 ? "the grid is empty" : "a storey's grid is empty"};
    }
    return std::nullopt;
  }

  LevelMapError fail(int column, std::string message) const {
    return {file_, line_, column, std::move(message)};
  }

  std::optional<LevelMapError> number(const std::vector<Token>& words, std::size_t at, float& out) {
    if (at >= words.size())
      return fail(words[0].column, fmt::format("'{}' needs a number", words[0].text));
    const auto& w = words[at];
    float v = 0;
    auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), v);
    // The whole token must be used up, so "3m" is refused. from_chars also accepts "inf" and
    // "nan", hence the finite check.
    if (ec != std::errc() || end != w.text.data() + w.text.size() || !std::isfinite(v))
      return fail(w.column, fmt::format("'{}' is not a number", w.text));
    out = v;
    return std::nullopt;
  }

  // `count` includes the setting's own word: 2 allows a key and one value.
  std::optional<LevelMapError> extra(const std::vector<Token>& words, std::size_t count) {
    if (words.size() > count)
      return fail(words[count].column, fmt::format("unexpected '{}'", words[count].text));
    return std::nullopt;
  }

  // Repeating cell, wall, door, floor or ceiling replaces the earlier value, while a region or a
  // marker letter may be declared only once.
  std::optional<LevelMapError> setting(const std::vector<Token>& words, level::Grid& grid) {
    const std::string_view key = words[0].text;
    if (key == "cell" || key == "wall" || key == "door" || key == "floor") {
      float v;
      if (auto e = number(words, 1, v)) return e;
      if (auto e = extra(words, 2)) return e;
      if ((key == "cell" || key == "door") && !(v > 0))
        return fail(words[1].column, fmt::format("'{}' must be above 0", key));
      // A level is built in metres on the scale of a building.
      if (key == "cell" && v > kMaxCellSize)
        return fail(words[1].column, fmt::format("'cell' is at most {} metres", kMaxCellSize));
      if (std::abs(v) > kMaxHeight) return fail(words[1].column, fmt::format("'{}' is at most {} metres", key, kMaxHeight));
      if (key == "cell") grid.cellSize = v;
      // Whether the walls are high enough is known only after all regions are read, so the line is
      // remembered for that later error.
      if (key == "wall") grid.wallHeight = v, grid.wallLine = line_;
      if (key == "door") grid.doorHeight = v;
      if (key == "floor") grid.floorHeight = v;
      return std::nullopt;
    }
    if (key == "ceiling") {
      if (words.size() < 2 || (words[1].text != "yes" && words[1].text != "no"))
        return fail(words.size() < 2 ? words[0].column : words[1].column, "'ceiling' is yes or no");
      grid.ceiling = words[1].text == "yes";
      return extra(words, 2);
    }
    if (key == "region") {
      if (words.size() < 2 || words[1].text.size() != 1 || words[1].text[0] < '1' || words[1].text[0] > '9')
        return fail(words.size() < 2 ? words[0].column : words[1].column, "a region is one digit, 1 to 9");
      // The digit is its own index, '3' giving regions[3]; entry 0 stays unused.
      level::Region& region = grid.regions[words[1].text[0] - '0'];
      if (region.declared) return fail(words[1].column, fmt::format("region {} is declared twice", words[1].text));
      if (auto e = number(words, 2, region.height)) return e;
      if (std::abs(region.height) > kMaxHeight)
        return fail(words[2].column, fmt::format("a region is at most {} metres high", kMaxHeight));
      if (words.size() > 3 && words[3].text == "step") {
        region.step = true;
        if (auto e = extra(words, 4)) return e;
      } else if (auto e = extra(words, 3)) {
        return e;
      }
      region.declared = true;
      return std::nullopt;
    }
    if (key == "marker" || key == "doorway") {
      if (words.size() < 2 || words[1].text.size() != 1 || !std::isalpha(static_cast<unsigned char>(words[1].text[0])))
        return fail(words.size() < 2 ? words[0].column : words[1].column, "a marker is one letter");
      const char letter = words[1].text[0];
      // These are the only letters among the built-in cells; the others are digits or signs, which
      // the letter test above has refused.
      if (letter == 'D' || letter == 'v')
        return fail(words[1].column, fmt::format("'{}' is a map cell and cannot be a marker", letter));
      if (words.size() < 3 || !isName(words[2].text))
        return fail(words.size() < 3 ? words[1].column : words[2].column,
                    "a marker needs a name of letters, digits, '_' or '-'");
      level::MarkerKind& kind = level::markerKind(grid, letter);
      // A name doubles as the declared flag, which works because isName refuses an empty one.
      // Markers and doorways share the table, so one letter cannot be both.
      if (!kind.name.empty()) return fail(words[1].column, fmt::format("marker '{}' is declared twice", letter));
      kind.name = std::string(words[2].text);
      kind.doorway = key == "doorway";
      // A doorway takes no yaw: buildGeometry works it out from the walls on either side.
      if (kind.doorway) return extra(words, 3);
      if (words.size() > 3)
        if (auto e = number(words, 3, kind.yaw)) return e;
      return extra(words, 4);
    }
    return fail(words[0].column, fmt::format("unknown setting '{}'", key));
  }

  std::optional<LevelMapError> cells(level::Grid& grid) {
    // Index 16 is the seventeenth storey, the first one too many, and its heading line is the one
    // reported.
    if (grid.storeys.size() > 16) return LevelMapError{file_, grid.storeys[16].firstRowLine - 1, 0, "more than 16 storeys"};
    for (const level::Storey& storey : grid.storeys)
      if (auto e = cells(grid, storey)) return e;
    // A level of nothing but wall loads as an empty void, the player falling for ever.
    if (floorCells_ == 0 && !grid.storeys.empty())
      return LevelMapError{file_, grid.storeys.front().firstRowLine, 0, "the map has no floor: every cell is wall or outside"};
    // The general floor height and each declared region count here, even if no cell uses them.
    // Walls of 3 with a region at 3 are refused, as the walls must be strictly higher.
    float highest = grid.floorHeight;
    for (const auto& region : grid.regions)
      if (region.declared) highest = std::max(highest, region.height);
    if (grid.wallHeight <= highest)
      return LevelMapError{file_, grid.wallLine, 0, "the walls must rise above every floor"};
    return std::nullopt;
  }

  std::optional<LevelMapError> cells(level::Grid& grid, const level::Storey& storey) {
    if (storey.rows.size() > std::size_t(kMaxCells))
      return LevelMapError{file_, storey.firstRowLine, 0, fmt::format("more than {} rows", kMaxCells)};
    // Rows and columns grow to the largest over all storeys. Shorter rows need no padding, because
    // Storey::at reads a space beyond their end.
    grid.rows = std::max(grid.rows, int(storey.rows.size()));
    for (std::size_t r = 0; r < storey.rows.size(); ++r) {
      line_ = storey.firstRowLine + int(r);
      const std::string& row = storey.rows[r];
      // Points at column 1001, the first cell beyond the limit.
      if (row.size() > std::size_t(kMaxCells)) return fail(kMaxCells + 1, fmt::format("more than {} columns", kMaxCells));
      grid.columns = std::max(grid.columns, int(row.size()));
      for (std::size_t c = 0; c < row.size(); ++c) {
        const char ch = row[c];
        const int column = int(c) + 1;
        if (ch == '\t') return fail(column, "tabs are not allowed in the grid; use spaces");
        if (ch == ' ' || ch == '#') continue;
        ++floorCells_;
        // Must come before the letter checks below, as 'D' and 'v' are letters that nobody
        // declares.
        if (ch == '.' || level::isDoorway(grid, ch) || level::isRamp(ch)) continue;
        if (ch >= '1' && ch <= '9') {
          if (!grid.regions[ch - '0'].declared)
            return fail(column, fmt::format("region {} has no height (add 'region {} HEIGHT')", ch, ch));
          continue;
        }
        if (level::isMarker(grid, ch)) continue;
        if (std::isalpha(static_cast<unsigned char>(ch)))
          return fail(column, fmt::format("unknown cell '{}' (declare it with 'marker {} NAME')", ch, ch));
        const auto byte = static_cast<unsigned char>(ch);
        // Bytes outside printable ASCII are shown in hex, since one byte of a longer UTF-8
        // character would garble the message.
        if (byte < 0x20 || byte >= 0x7F) return fail(column, fmt::format("unknown cell, byte 0x{:02X}", byte));
        return fail(column, fmt::format("unknown cell '{}'", ch));
      }
    }
    return std::nullopt;
  }

  std::string file_;
  int line_ = 0;
  int floorCells_ = 0;  // every cell one can stand on, of every storey
};

}  // namespace

LevelMapResult parseLevelMap(std::string_view text, std::string_view fileName) {
  LevelMapResult result;
  level::Grid grid;
  Reader reader(fileName);
  if (auto e = reader.read(text, grid)) {
    result.error = *e;
    return result;
  }
  LevelMap map;
  // Without a slash find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole name.
  // "content/maps/cave.map" becomes "cave" once cut at the first dot.
  std::string_view stem = fileName.substr(fileName.find_last_of('/') + 1);
  map.name = std::string(stem.substr(0, stem.find('.')));
  if (auto e = level::buildGeometry(grid, fileName, map)) {
    result.error = *e;
    return result;
  }
  // Set only after both stages succeed, so a caller never receives a half-built map.
  result.map = std::move(map);
  return result;
}

LevelMapResult loadLevelMap(std::string_view name) {
  // Messages use this short path, while the file is read from the one contentPath returns.
  const std::string shown = fmt::format("content/maps/{}.map", name);
  if (!isName(name)) {
    LevelMapResult bad;
    bad.error = {shown, 0, 0, "a map name is letters, digits, '_' and '-' only"};
    return bad;
  }
  const std::string path = contentPath(fmt::format("maps/{}.map", name));
  std::string error;
  const auto text = readWholeFile(path, error);
  if (!text) {
    LevelMapResult unreadable;
    unreadable.error = {shown, 0, 0, isMissingFileError(path) ? std::string("no such map") : error.substr(path.size() + 2)};
    return unreadable;
  }
  return parseLevelMap(*text, shown);
}

std::string levelMapProblem(const std::string& name) {
  // No name means no map was asked for, which is not a problem. Any other name is really loaded,
  // and stays in the shared cache if it succeeds.
  if (name.empty()) return {};
  LevelMapError error;
  return sharedLevelMap(name, error) ? std::string() : error.text();
}

std::shared_ptr<const LevelMap> sharedLevelMap(std::string_view name, LevelMapError& error) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const LevelMap>> maps;  // by file, as content folders may differ
  const std::string file = contentPath(fmt::format("maps/{}.map", name));
  {
    // Held only for the lookup, so a slow load does not block callers who want other maps. A map
    // found here is returned as first loaded, even if its file has changed since.
    std::lock_guard lock(mutex);
    if (auto it = maps.find(file); it != maps.end()) return it->second;
  }
  LevelMapResult result = loadLevelMap(name);
  if (!result.ok()) {
    error = result.error;
    return nullptr;  // not kept: the file may yet appear
  }
  auto map = std::make_shared<const LevelMap>(std::move(*result.map));
  std::lock_guard lock(mutex);
  // Two threads may have loaded the same file at once. emplace keeps the entry that came first, so
  // both callers get the same map and the second copy is dropped.
  return maps.emplace(file, std::move(map)).first->second;
}

}  // namespace eng
