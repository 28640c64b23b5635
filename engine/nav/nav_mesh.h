#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// How the walkable surface is carved out of a level. Lengths are world units unless a field
// says voxels or cells; the voxel grid is `cellSize` wide and `cellHeight` tall.
struct NavMeshSettings {
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  float agentHeight = 1.8f;
  float agentRadius = 0.4f;
  float agentMaxClimb = 0.3f;
  float agentMaxSlope = 45.f;          // degrees
  int minRegionArea = 64;              // cells; smaller islands are dropped
  int mergeRegionArea = 400;           // cells; regions smaller than this merge into neighbours
  int maxEdgeLength = 60;              // voxels along an outline edge
  float maxSimplificationError = 1.3f; // voxels an outline may stray from the walkable edge
  int vertsPerPoly = 6;
  float detailSampleDistance = 1.2f;
  float detailSampleMaxError = 0.1f;
  int tileSize = 64;                   // cells along a side of one tile of the mesh
  // How open ground is cut into regions before it becomes polygons. Watershed gives the
  // roundest polygons; monotone builds faster, with long thin polygons in open areas.
  enum class Partition { Watershed, Monotone };
  Partition partition = Partition::Watershed;
};

// A level's static geometry as a triangle soup in world space.
struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
  // A solid box: `size` is its full extent before `rotation`.
  void addBox(const Vec3& center, const Vec3& size, const Quat& rotation = Quat(1, 0, 0, 0));
  size_t triangleCount() const { return indices.size() / 3; }

  // Places the mesh keeps as polygons of their own, so that they can be shut and opened while
  // the level runs (doorways): world-space boxes, axis-aligned.
  struct Gate {
    Vec3 center{0};
    Vec3 size{0};
  };
  std::vector<Gate> gates;
  void addGate(const Vec3& center, const Vec3& size) { gates.push_back({center, size}); }
};

enum class NavPathStatus {
  Complete,  // the path ends at the target
  Partial,   // the target cannot be reached; the path ends as close to it as the mesh allows
  Invalid,   // no path: the start or the target is not near the mesh
};

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;  // start, every turn, end
  float length() const;
  void clear() {
    status = NavPathStatus::Invalid;
    corners.clear();
  }
};

struct NavRayHit {
  bool hit = false;     // the ray left the walkable surface before its end
  Vec3 point{0};        // where it stopped
  Vec3 normal{0};       // of the edge it hit
  float distance = 0;   // horizontal, from the start
};

struct NavMeshDetour;

// The walkable surface of one level. Built from geometry on any thread; queries run on one
// thread at a time (the main loop), since they share a search buffer.
class NavMesh {
 public:
  // Null and a message in `error` when nothing walkable comes out of the geometry. Tiles are
  // built on up to `threads` threads, the calling one included.
  static std::shared_ptr<NavMesh> build(const NavGeometry& geometry, const NavMeshSettings& settings,
                                        std::string& error, int threads = 1);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavMeshSettings& settings() const { return settings_; }
  int polygonCount() const;

  // Fills `path` and returns its status. `path` is reused, so a caller that keeps one path
  // object allocates nothing per query.
  NavPathStatus findPath(const Vec3& from, const Vec3& to, NavPath& path) const;
  // The nearest point of the mesh within `maxDistance` of `point`.
  std::optional<Vec3> samplePosition(const Vec3& point, float maxDistance) const;
  // Walks a straight line along the surface from `from` (which must be near the mesh) towards
  // `to`; no hit when the whole line stays on walkable ground. A start off the mesh hits at once.
  NavRayHit raycast(const Vec3& from, const Vec3& to) const;

  // Shuts (or opens again) the gate polygons that reach into the axis-aligned box: paths and
  // agents go round a shut gate as round a wall. Returns how many polygons it found. A gate
  // is the only thing of a built mesh that changes, hence a const mesh can do it.
  int shutGates(const Vec3& center, const Vec3& halfExtents, bool shut) const;

  // For the agents, which steer on the same search structures.
  NavMeshDetour& detour() const { return *detour_; }

 private:
  NavMesh(const NavMeshSettings& settings, std::unique_ptr<NavMeshDetour> detour);
  NavMeshSettings settings_;
  std::unique_ptr<NavMeshDetour> detour_;
};

}  // namespace eng
