// Voxelises the level tile by tile, carves the walkable surface and packs it for Detour.
// Everything here works on memory of its own, so a scene loader may run it on a worker thread,
// and the tiles themselves may be built on several threads at once.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_mesh.h"

namespace eng {
namespace {

// Recast reports failures through its context; keep the first error for the caller, who logs
// it on the main thread.
class BuildContext : public rcContext {
 public:
  // Passing true keeps logging on, without which doLog would not be called; the timers it also
  // enables are switched off again.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
  }
};

// One deleter with an overload per Recast type, so that each early return in buildTile releases
// whatever was allocated up to then.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

std::string checkInput(const NavGeometry& g, const NavMeshSettings& s) {
  // The comparisons are negated so that NaN fails them too.
  if (!(s.cellSize > 0) || !(s.cellHeight > 0)) return "the cell size and height must be above 0";
  if (!(s.agentHeight > 0) || !(s.agentRadius >= 0) || !(s.agentMaxClimb >= 0))
    return "the agent's height must be above 0, its radius and climb not below 0";
  if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON) return "vertices per polygon must be 3 to 6";
  if (s.tileSize < 16) return "tiles must be at least 16 cells wide";
  if (g.indices.empty() || g.indices.size() % 3 != 0) return "the geometry has no whole triangles";
  const auto n = g.vertices.size();
  // Later steps index the vertices without checking. Since there is at least one index by now,
  // passing this test also proves that vertices[0] exists, which build and buildTile take the
  // address of.
  if (std::any_of(g.indices.begin(), g.indices.end(), [n](uint32_t i) { return i >= n; }))
    return "a triangle names a vertex that does not exist";
  // Infinite or NaN positions would spoil the bounds, and with them the conversions to tile
  // numbers in sortIntoTiles.
  for (const Vec3& v : g.vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return "a vertex is not a finite number";
  return {};
}

// The settings in voxel units, for a tile of the grid that starts at `origin`.
rcConfig tileConfig(const NavMeshSettings& s, const float* bmin, const float* bmax, int tx, int tz) {
  rcConfig c{};
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.agentMaxSlope;
  // Rounding goes against the agent: height and radius up, climb down. With 0.2 cells a radius of
  // 0.5 becomes 3 cells, and with 0.1 voxels a climb of 0.35 becomes 3 voxels.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  c.maxEdgeLen = s.maxEdgeLength;
  c.maxSimplificationError = s.maxSimplificationError;
  c.minRegionArea = s.minRegionArea;
  c.mergeRegionArea = s.mergeRegionArea;
  c.maxVertsPerPoly = s.vertsPerPoly;
  c.detailSampleDist = s.detailSampleDistance;
  c.detailSampleMaxError = s.detailSampleMaxError;
  // A border of voxels around each tile lets the erosion and the outlines see past its edge,
  // so that neighbouring tiles meet on the same line.
  c.tileSize = s.tileSize;
  // With the defaults the radius is 2 cells, the border 5, and the grid 64 + 10 = 74 cells a side.
  // Tile 1 of a level starting at x = 0 then spans 11.8 to 26.6 instead of 12.8 to 25.6.
  // sortIntoTiles computes the same border and must be kept in step.
  c.borderSize = c.walkableRadius + 3;
  c.width = c.height = c.tileSize + 2 * c.borderSize;
  const float tileWorld = c.tileSize * c.cs;
  c.bmin[0] = bmin[0] + tx * tileWorld - c.borderSize * c.cs;
  c.bmin[1] = bmin[1];
  c.bmin[2] = bmin[2] + tz * tileWorld - c.borderSize * c.cs;
  c.bmax[0] = bmin[0] + (tx + 1) * tileWorld + c.borderSize * c.cs;
  c.bmax[1] = bmax[1];
  c.bmax[2] = bmin[2] + (tz + 1) * tileWorld + c.borderSize * c.cs;
  return c;
}

// `areas` holds one entry for every three in `tris`, in the same order; the two must grow
// together.
struct TileInput {
  int tx = 0, tz = 0;
  std::vector<int> tris;             // three vertex indices per triangle touching the tile
  std::vector<unsigned char> areas;  // per triangle: walkable or not
};

// `data` is a raw pointer that whoever holds the output must either hand to the mesh or release
// with dtFree. Null data with an empty error is a normal result, not a failure.
struct TileOutput {
  unsigned char* data = nullptr;  // Detour tile data, or null for a tile with no ground
  int size = 0;
  std::string error;
};

// Runs the whole Recast chain for one tile, from voxels through regions and outlines to packed
// polygons. It only reads the shared geometry and settings and keeps its working data local, which
// is what lets several threads call it together.
TileOutput buildTile(const NavGeometry& g, const NavMeshSettings& s, const float* bmin, const float* bmax,
                     const TileInput& in) {
  TileOutput out;
  if (in.tris.empty()) return out;
  BuildContext ctx;
  const rcConfig cfg = tileConfig(s, bmin, bmax, in.tx, in.tz);
  auto fail = [&](const char* step) {
    out.error = std::string("navigation mesh: ") + step + " failed" + (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
    return out;
  };

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("making the voxel grid");
  // The vertices go in as a flat float array, so Vec3 has to stay three packed floats.
  if (!rcRasterizeTriangles(&ctx, &g.vertices[0].x, static_cast<int>(g.vertices.size()), in.tris.data(),
                            in.areas.data(), static_cast<int>(in.areas.size()), *solid, cfg.walkableClimb))
    return fail("voxelising the geometry");
  // The first filter makes low things an agent can step onto walkable; the next two take away
  // spans beside drops and under low ceilings. All must run before the compact field is built, as
  // it keeps only walkable spans.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> open(rcAllocCompactHeightfield());
  if (!open || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open))
    return fail("finding the open space");
  // Later steps need only the compact field, so the larger grid is released before they allocate
  // their own memory.
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open)) return fail("keeping the agent's radius off walls");
  // A gate's ground gets an area of its own, so that regions, and polygons, end at its sides.
  for (const NavGeometry::Gate& gate : g.gates) {
    // Marking comes after erosion, and Recast leaves unwalkable cells as they are, so a gate box
    // that overlaps the door frame does not bring back ground the erosion removed.
    const Vec3 lo = gate.center - gate.size * 0.5f, hi = gate.center + gate.size * 0.5f;
    rcMarkBoxArea(&ctx, &lo.x, &hi.x, kGateArea, *open);
  }
  if (s.partition == NavMeshSettings::Partition::Monotone) {
    if (!rcBuildRegionsMonotone(&ctx, *open, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
      return fail("splitting regions");
  } else {
    // The watershed split grows regions from this distance field, so it has to come first; the
    // monotone split does without it.
    if (!rcBuildDistanceField(&ctx, *open)) return fail("measuring distances to walls");
    if (!rcBuildRegions(&ctx, *open, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
      return fail("splitting regions");
  }

  RecastPtr<rcContourSet> outlines(rcAllocContourSet());
  if (!outlines || !rcBuildContours(&ctx, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *outlines))
    return fail("tracing outlines");
  // Having no outlines means the tile has no usable ground. That is returned as an empty tile, not
  // as an error.
  if (outlines->nconts == 0) return out;
  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *outlines, cfg.maxVertsPerPoly, *polys)) return fail("making polygons");
  if (polys->npolys == 0) return out;
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *open, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return fail("sampling heights");

  // Every polygon is open ground (a query filter skips polygons without flags); gates keep
  // their area so that they can be found again.
  for (int i = 0; i < polys->npolys; ++i) {
    polys->areas[i] = polys->areas[i] == kGateArea ? kGatePolyArea : 0;
    // The same value NavMesh::shutGates writes when it opens a gate, so gates start open.
    polys->flags[i] = 1;
  }
  dtNavMeshCreateParams p{};
  // These are borrowed pointers: `polys` and `detail` must live until dtCreateNavMeshData has
  // copied from them.
  p.verts = polys->verts;
  p.vertCount = polys->nverts;
  p.polys = polys->polys;
  p.polyAreas = polys->areas;
  p.polyFlags = polys->flags;
  p.polyCount = polys->npolys;
  p.nvp = polys->nvp;
  p.detailMeshes = detail->meshes;
  p.detailVerts = detail->verts;
  p.detailVertsCount = detail->nverts;
  p.detailTris = detail->tris;
  p.detailTriCount = detail->ntris;
  // Detour wants the agent in world units, unlike the voxel counts in `cfg`.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  p.tileX = in.tx;
  // Detour calls the second grid direction y; here it is the world's z.
  p.tileY = in.tz;
  // The outline step has already taken the border off these bounds, so they cover the tile proper,
  // not the wider area in `cfg`.
  rcVcopy(p.bmin, polys->bmin);
  rcVcopy(p.bmax, polys->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  if (!dtCreateNavMeshData(&p, &out.data, &out.size)) return fail("packing a tile");
  return out;
}

// Hands each tile the triangles whose footprint reaches into it (border included).
std::vector<TileInput> sortIntoTiles(const NavGeometry& g, const NavMeshSettings& s, const float* bmin,
                                     int tilesX, int tilesZ) {
  // Tiles are stored in rows along x: with 4 tiles to a row, tile (1, 2) is entry 2 * 4 + 1 = 9.
  std::vector<TileInput> tiles(static_cast<size_t>(tilesX * tilesZ));
  for (int tz = 0; tz < tilesZ; ++tz)
    for (int tx = 0; tx < tilesX; ++tx) {
      tiles[tz * tilesX + tx].tx = tx;
      tiles[tz * tilesX + tx].tz = tz;
    }
  const float tileWorld = s.tileSize * s.cellSize;
  const float border = (std::ceil(s.agentRadius / s.cellSize) + 3) * s.cellSize;
  // Compares slopes without an angle per triangle: a 45 degree limit gives 0.707, and a 30 degree
  // ramp, whose normal has a y of 0.87, passes.
  const float walkableNormalY = std::cos(s.agentMaxSlope * kDegToRad);
  for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
    const Vec3& a = g.vertices[g.indices[t]];
    const Vec3& b = g.vertices[g.indices[t + 1]];
    const Vec3& c = g.vertices[g.indices[t + 2]];
    const Vec3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The underside of the lowest floor roofs nothing over; voxelising it costs as much as
    // the floor itself.
    if (n.y < 0 && hi.y <= bmin[1] + s.cellHeight * 0.5f) continue;
    // Steep and downward faces are kept as unwalkable because they still fill voxels and block the
    // agent. The length test keeps zero-area triangles from dividing by zero.
    const unsigned char area = len > 0 && n.y / len > walkableNormalY ? RC_WALKABLE_AREA : RC_NULL_AREA;
    // A triangle goes to each tile whose bordered area its bounds reach. With tiles 12.8 wide and
    // a border of 1, one from x = 10 to 12 lies inside tile 0, yet (12 + 1) / 12.8 floors to 1, so
    // tile 1 gets it as well.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - border - bmin[0]) / tileWorld)));
    const int x1 = std::min(tilesX - 1, static_cast<int>(std::floor((hi.x + border - bmin[0]) / tileWorld)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - border - bmin[2]) / tileWorld)));
    const int z1 = std::min(tilesZ - 1, static_cast<int>(std::floor((hi.z + border - bmin[2]) / tileWorld)));
    for (int tz = z0; tz <= z1; ++tz)
      for (int tx = x0; tx <= x1; ++tx) {
        TileInput& tile = tiles[tz * tilesX + tx];
        tile.tris.insert(tile.tris.end(), {static_cast<int>(g.indices[t]), static_cast<int>(g.indices[t + 1]),
                                           static_cast<int>(g.indices[t + 2])});
        tile.areas.push_back(area);
      }
  }
  return tiles;
}

// The smallest number of bits that can number n things: 5 gives 3, 8 also gives 3, and 1 gives 0.
int bitsFor(int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  return bits;
}

}  // namespace

// Checks the input, cuts the level into tiles, builds them in parallel, then adds them to the
// Detour mesh on the calling thread. Assigning `error` first also clears any message left from an
// earlier call.
std::shared_ptr<NavMesh> NavMesh::build(const NavGeometry& geometry, const NavMeshSettings& settings,
                                        std::string& error, int threads) {
  error = checkInput(geometry, settings);
  if (!error.empty()) {
    error = "navigation mesh: " + error;
    return nullptr;
  }

  float bmin[3], bmax[3];
  rcCalcBounds(&geometry.vertices[0].x, static_cast<int>(geometry.vertices.size()), bmin, bmax);
  int cellsX = 0, cellsZ = 0;
  rcCalcGridSize(bmin, bmax, settings.cellSize, &cellsX, &cellsZ);
  // Rounds up so that a partly filled last tile counts: 130 cells in tiles of 64 make 3.
  const int tilesX = (cellsX + settings.tileSize - 1) / settings.tileSize;
  const int tilesZ = (cellsZ + settings.tileSize - 1) / settings.tileSize;
  // Poly refs are 32 bits: tile bits + polygon bits leave 10 for the salt that tells a reused
  // slot from the old one.
  const int tileBits = bitsFor(tilesX * tilesZ);
  // Tiles and polygons share 22 bits. 200 tiles take 8 bits, leaving 14, or 16384 polygons per
  // tile; at the limit of 14 tile bits only 256 remain.
  if (tileBits > 14) {
    error = "navigation mesh: the level needs more tiles than a mesh can hold; use larger tiles";
    return nullptr;
  }

  const std::vector<TileInput> inputs = sortIntoTiles(geometry, settings, bmin, tilesX, tilesZ);
  std::vector<TileOutput> outputs(inputs.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic counter gives each index to exactly one thread, and `outputs` already has its
    // full size, so the threads write to separate entries without a lock.
    for (size_t i = next++; i < inputs.size(); i = next++) outputs[i] = buildTile(geometry, settings, bmin, bmax, inputs[i]);
  };
  // The calling thread works too, hence the minus one: 8 threads asked for 3 tiles start 2
  // helpers.
  const int helpers = std::clamp(threads, 1, static_cast<int>(inputs.size())) - 1;
  std::vector<std::thread> pool;
  for (int i = 0; i < helpers; ++i) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();

  auto detour = std::make_unique<NavMeshDetour>();
  // Frees outputs from `from` onwards. Earlier ones already belong to the mesh, which releases
  // them when `detour` is destroyed.
  auto freeAll = [&](size_t from) {
    for (size_t i = from; i < outputs.size(); ++i) dtFree(outputs[i].data);
  };
  dtNavMeshParams params{};
  rcVcopy(params.orig, bmin);
  params.tileWidth = params.tileHeight = settings.tileSize * settings.cellSize;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  detour->mesh = dtAllocNavMesh();
  if (!detour->mesh || dtStatusFailed(detour->mesh->init(&params))) {
    freeAll(0);
    error = "navigation mesh: Detour rejected the mesh settings";
    return nullptr;
  }
  int tilesAdded = 0;
  for (size_t i = 0; i < outputs.size(); ++i) {
    TileOutput& t = outputs[i];
    if (!t.error.empty()) {
      error = t.error;
      freeAll(i);
      return nullptr;
    }
    if (!t.data) continue;
    // DT_TILE_FREE_DATA passes ownership to the mesh only when the call succeeds, so on failure
    // freeAll starts at this same tile.
    if (dtStatusFailed(detour->mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      error = "navigation mesh: a tile holds more polygons than the mesh allows";
      freeAll(i);
      return nullptr;
    }
    ++tilesAdded;
  }
  if (tilesAdded == 0) {
    error = "navigation mesh: the geometry has no walkable surface for the agent";
    return nullptr;
  }
  detour->query = dtAllocNavMeshQuery();
  if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh, NavMeshDetour::kSearchNodes))) {
    error = "navigation mesh: no memory for path searches";
    return nullptr;
  }
  // Must follow the last addTile, since it copies the links between polygons. Flags are read
  // through pointers at search time, so gates can still change afterwards.
  detour->search.build(*detour->mesh);
  // With the defaults, points snap to the mesh from up to 1.0 aside and 1.8 above or below.
  const float reach = 2 * settings.agentRadius + settings.cellSize;
  detour->placeExtents = Vec3(reach, settings.agentHeight, reach);
  detour->arriveTolerance = settings.agentRadius + settings.cellSize;
  // The constructor is private, which rules out make_shared.
  return std::shared_ptr<NavMesh>(new NavMesh(settings, std::move(detour)));
}

}  // namespace eng
