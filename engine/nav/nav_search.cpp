#include "engine/nav/nav_search.h"

#include <algorithm>
#include <functional>

namespace eng {
namespace {
// Slightly under 1 keeps the estimate below the true cost, as Detour's own search does.
constexpr float kHeuristicScale = 0.999f;

Vec3 vertex(const dtMeshTile& tile, int i) {
  const float* v = &tile.verts[i * 3];
  return {v[0], v[1], v[2]};
}

// Midpoint of the part of a polygon's edge that a link crosses; a link to another tile may
// cover only part of the edge.
Vec3 portalMid(const dtMeshTile& tile, const dtPoly& poly, const dtLink& link) {
  Vec3 a = vertex(tile, poly.verts[link.edge]);
  Vec3 b = vertex(tile, poly.verts[(link.edge + 1) % poly.vertCount]);
  if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
    const float s = 1.f / 255.f;
    const Vec3 l = glm::mix(a, b, link.bmin * s), r = glm::mix(a, b, link.bmax * s);
    a = l;
    b = r;
  }
  return (a + b) * 0.5f;
}
}  // namespace

void NavSearch::build(const dtNavMesh& mesh) {
  mesh_ = &mesh;
  tileBase_.assign(static_cast<size_t>(mesh.getMaxTiles()), -1);
  refs_.clear();
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    tileBase_[t] = static_cast<int>(refs_.size());
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) refs_.push_back(base | static_cast<dtPolyRef>(p));
  }
  polys_.assign(refs_.size(), nullptr);
  firstEdge_.assign(refs_.size() + 1, 0);
  edgeTo_.clear();
  edgeMid_.clear();
  for (size_t i = 0; i < refs_.size(); ++i) {
    firstEdge_[i] = static_cast<int>(edgeTo_.size());
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(refs_[i], &tile, &poly);
    polys_[i] = poly;
    for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
      const dtLink& link = tile->links[l];
      const int to = indexOf(link.ref);
      // A polygon split by a tile border may link to the same neighbour twice; the first
      // link is the crossing, as in Detour.
      if (to < 0 || std::find(edgeTo_.begin() + firstEdge_[i], edgeTo_.end(), to) != edgeTo_.end()) continue;
      edgeTo_.push_back(to);
      edgeMid_.push_back(portalMid(*tile, *poly, link));
    }
  }
  firstEdge_[refs_.size()] = static_cast<int>(edgeTo_.size());
  nodes_.assign(refs_.size(), Node{});
  open_.reserve(refs_.size() * 2);  // searches then never grow it
  stamp_ = 0;
  findDeadEnds();
}

void NavSearch::findDeadEnds() {
  const int n = static_cast<int>(refs_.size());
  deadEnd_.assign(n, 0);
  towardsCore_.assign(n, -1);
  std::vector<int> degree(n), leaves;
  for (int i = 0; i < n; ++i) {
    degree[i] = firstEdge_[i + 1] - firstEdge_[i];
    if (degree[i] <= 1) leaves.push_back(i);
  }
  // Peel leaves until only cycles are left: what comes off are the trees hanging on them.
  while (!leaves.empty()) {
    const int i = leaves.back();
    leaves.pop_back();
    deadEnd_[i] = 1;
    for (int k = firstEdge_[i]; k < firstEdge_[i + 1]; ++k) {
      const int j = edgeTo_[k];
      if (deadEnd_[j]) continue;
      towardsCore_[i] = j;
      if (--degree[j] == 1) leaves.push_back(j);
    }
  }
}

int NavSearch::indexOf(dtPolyRef ref) const {
  if (!ref) return -1;
  unsigned int salt = 0, tile = 0, poly = 0;
  mesh_->decodePolyId(ref, salt, tile, poly);
  if (tile >= tileBase_.size() || tileBase_[tile] < 0) return -1;
  const size_t i = static_cast<size_t>(tileBase_[tile]) + poly;
  return i < refs_.size() && refs_[i] == ref ? static_cast<int>(i) : -1;
}

bool NavSearch::run(int s, int e, const Vec3& startPos, const Vec3& endPos, bool pruned, int& best) {
  if (++stamp_ == 0) {  // the stamp wrapped: old stamps could pass for new ones
    for (Node& node : nodes_) node.stamp = 0;
    stamp_ = 1;
  }
  auto touch = [&](int i) -> Node& {
    Node& node = nodes_[i];
    if (node.stamp != stamp_) node = Node{0, 0, -1, stamp_, false, false, Vec3(0)};
    return node;
  };
  if (pruned)
    for (int from : {s, e})
      for (int i = from; i >= 0 && deadEnd_[i]; i = towardsCore_[i]) touch(i).onWayOut = true;

  const auto later = std::greater<std::pair<float, int>>();
  open_.clear();
  Node& first = touch(s);
  first.pos = startPos;
  first.total = glm::distance(startPos, endPos) * kHeuristicScale;
  open_.push_back({first.total, s});
  best = s;
  float bestHeuristic = first.total;

  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), later);
    const auto [total, i] = open_.back();
    open_.pop_back();
    Node& node = nodes_[i];
    if (node.closed || total != node.total) continue;  // superseded by a cheaper entry
    node.closed = true;
    if (i == e) {
      best = e;
      return true;
    }
    for (int k = firstEdge_[i]; k < firstEdge_[i + 1]; ++k) {
      const int n = edgeTo_[k];
      if (n == node.parent) continue;
      if (pruned && deadEnd_[n] && !(nodes_[n].stamp == stamp_ && nodes_[n].onWayOut)) continue;
      if (polys_[n]->flags == 0) continue;
      Node& next = touch(n);
      const bool fresh = next.parent < 0 && n != s;
      if (fresh) next.pos = edgeMid_[k];
      float cost = node.cost + glm::distance(node.pos, next.pos);
      float heuristic = 0;
      if (n == e)
        cost += glm::distance(next.pos, endPos);
      else
        heuristic = glm::distance(next.pos, endPos) * kHeuristicScale;
      const float nextTotal = cost + heuristic;
      if (!fresh && nextTotal >= next.total) continue;
      next.parent = i;
      next.cost = cost;
      next.total = nextTotal;
      next.closed = false;
      open_.push_back({nextTotal, n});
      std::push_heap(open_.begin(), open_.end(), later);
      if (heuristic < bestHeuristic) {
        bestHeuristic = heuristic;
        best = n;
      }
    }
  }
  return false;
}

NavSearch::Result NavSearch::find(dtPolyRef start, dtPolyRef end, const Vec3& startPos, const Vec3& endPos,
                                  dtPolyRef* path, int maxPath) {
  Result result;
  const int s = indexOf(start), e = indexOf(end);
  if (s < 0 || e < 0 || maxPath <= 0) return result;
  int best = s;
  // Without a way to the end, the nearest polygon to it may well lie in a dead end: search
  // everything then.
  bool reached = run(s, e, startPos, endPos, true, best);
  if (!reached) reached = run(s, e, startPos, endPos, false, best);

  int length = 0;
  for (int i = best; i >= 0; i = nodes_[i].parent) ++length;
  // A path longer than the buffer keeps its start, which is where the agent walks first.
  int i = best;
  for (int skip = length - maxPath; skip > 0; --skip) i = nodes_[i].parent;
  result.count = std::min(length, maxPath);
  for (int w = result.count - 1; w >= 0; --w, i = nodes_[i].parent) path[w] = refs_[i];
  result.reachedEnd = reached && length <= maxPath;
  return result;
}

}  // namespace eng
