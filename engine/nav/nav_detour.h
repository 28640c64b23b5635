#pragma once
// Inside the navigation module only: the Detour objects behind a NavMesh.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_search.h"

namespace eng {

inline const float* dtv(const Vec3& v) { return &v.x; }
inline float* dtv(Vec3& v) { return &v.x; }
inline Vec3 fromDt(const float* p) { return {p[0], p[1], p[2]}; }

// The ground of a gate while the mesh is built (a Recast area), and its polygons' area after.
inline constexpr unsigned char kGateArea = 2;
inline constexpr unsigned char kGatePolyArea = 1;

struct NavMeshDetour {
  static constexpr int kMaxPathPolys = 2048;
  static constexpr int kSearchNodes = 4096;

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  NavSearch search;
  // How far a point may lie from the surface and still be placed on it.
  Vec3 placeExtents{1, 2, 1};
  // How close the end of a path must come to its target to count as reaching it.
  float arriveTolerance = 0.5f;

  // One search at a time: the buffers are shared by every query of this mesh.
  std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
  std::vector<float> cornerPoints = std::vector<float>(kMaxPathPolys * 3);

  NavMeshDetour() = default;
  ~NavMeshDetour();
  NavMeshDetour(const NavMeshDetour&) = delete;
  NavMeshDetour& operator=(const NavMeshDetour&) = delete;

  // The polygon under or nearest to `p` within the placing extents, and the point on it.
  dtPolyRef place(const Vec3& p, Vec3& onMesh) const;

  // The last target placed by `plan`: a pack of chasers all path to the player in one frame.
  // Shutting or opening a gate forgets it, since a shut polygon is never placed on.
  struct PlacedTarget {
    bool known = false;
    Vec3 target{0}, onMesh{0};
    dtPolyRef ref = 0;
  };
  PlacedTarget lastTarget;
  dtPolyRef placeTarget(const Vec3& target, Vec3& onMesh);

  struct Plan {
    NavPathStatus status = NavPathStatus::Invalid;
    int polyCount = 0;  // in `polys`
    Vec3 end{0};        // where the path stops on the mesh
  };
  // A* from a placed start towards `target`; the polygons land in `polys`.
  Plan plan(dtPolyRef startRef, const Vec3& startPos, const Vec3& target);
};

}  // namespace eng
