#pragma once
// Inside the navigation module only: A* over the mesh's polygons. Enemies ask for a whole
// path every frame, so the polygon graph is flattened once into plain arrays (neighbours and
// the midpoints of the shared edges) and a search walks those instead of Detour's tile links.
#include <DetourNavMesh.h>

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class NavSearch {
 public:
  void build(const dtNavMesh& mesh);

  struct Result {
    int count = 0;            // polygons written, start first
    bool reachedEnd = false;  // false: the path stops at the polygon nearest the end
  };
  // Costs are straight distances between the points where the path crosses polygon edges, as
  // Detour measures them; an unreachable end yields the path to the polygon nearest it.
  Result find(dtPolyRef start, dtPolyRef end, const Vec3& startPos, const Vec3& endPos, dtPolyRef* path,
              int maxPath);

 private:
  int indexOf(dtPolyRef ref) const;
  void findDeadEnds();
  // One A* run; with `pruned`, dead ends are entered only on the way to the start or the end.
  bool run(int start, int end, const Vec3& startPos, const Vec3& endPos, bool pruned, int& best);

  const dtNavMesh* mesh_ = nullptr;
  std::vector<int> tileBase_;    // first dense index of each tile's polygons
  std::vector<dtPolyRef> refs_;  // dense index -> polygon
  std::vector<const dtPoly*> polys_;  // for its flags: a polygon without flags is shut
  std::vector<int> firstEdge_;   // dense index -> its neighbours in edgeTo_/edgeMid_
  std::vector<int> edgeTo_;
  std::vector<Vec3> edgeMid_;
  // Rooms and alcoves hang off the corridors as trees of polygons with a single way in; a
  // shortest path never enters one unless it starts or ends there. `towardsCore_` is the next
  // polygon on the way out of such a tree.
  std::vector<uint8_t> deadEnd_;
  std::vector<int> towardsCore_;

  // Scratch of one search; `stamp_` tells this search's values from older ones, so nothing is
  // cleared between searches.
  struct Node {
    float cost = 0, total = 0;
    int parent = -1;
    uint32_t stamp = 0;
    bool closed = false;
    bool onWayOut = false;  // a dead end between the start or the end and the corridors
    Vec3 pos{0};
  };
  std::vector<Node> nodes_;
  std::vector<std::pair<float, int>> open_;  // a heap of (total, node); stale entries skipped
  uint32_t stamp_ = 0;
};

}  // namespace eng
