/*
 * Collects triangle geometry for a mesh build and answers queries on the finished mesh: path
 * finding, nearest-point sampling, ray casts and the shutting of gates. Path and ray queries first
 * snap their start to a polygon, then work from that polygon's reference. They write into buffers
 * held by the shared NavMeshDetour, even from const methods, so two of them must not overlap. The
 * last path target is cached there as well, and changing a gate drops that cache.
 */
#include "engine/nav/nav_mesh.h"

#include <limits>

#include "engine/nav/nav_detour.h"

namespace eng {

// ---- geometry ------------------------------------------------------------------------------

void NavGeometry::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavGeometry::addBox(const Vec3& center, const Vec3& size, const Quat& rotation) {
  const Vec3 half = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.f, -1.f}) {
      // Faces wind so that their normal points out of the box: the walkable test reads the
      // top faces' winding.
      Vec3 n(0), u(0), v(0);
      n[axis] = sign * half[axis];
      const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
      // u and v swap with the sign because the normal follows v cross u. On the top face (axis 1,
      // sign 1) u lies along x and v along z, and z cross x is +y; on the bottom face they trade
      // places and the normal points down.
      const int ua = sign > 0 ? a2 : a1, va = sign > 0 ? a1 : a2;
      u[ua] = half[ua];
      v[va] = half[va];
      const Vec3 p00 = center + rotation * (n - u - v), p01 = center + rotation * (n - u + v);
      const Vec3 p11 = center + rotation * (n + u + v), p10 = center + rotation * (n + u - v);
      const auto base = static_cast<uint32_t>(vertices.size());
      vertices.insert(vertices.end(), {p00, p01, p11, p10});
      indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
}

float NavPath::length() const {
  float sum = 0;
  for (size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
  return sum;
}

// ---- Detour behind the mesh ----------------------------------------------------------------

NavMeshDetour::~NavMeshDetour() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

// Returns 0 both when the lookup fails and when no polygon lies within placeExtents, so callers
// must test the reference before using `onMesh`.
dtPolyRef NavMeshDetour::place(const Vec3& p, Vec3& onMesh) const {
  dtPolyRef ref = 0;
  if (dtStatusFailed(query->findNearestPoly(dtv(p), dtv(placeExtents), &filter, &ref, dtv(onMesh)))) return 0;
  return ref;
}

// Remembers the last target by exact comparison, so repeated plans to an unmoved target skip the
// lookup. A failed placement is remembered too, as reference 0.
dtPolyRef NavMeshDetour::placeTarget(const Vec3& target, Vec3& onMesh) {
  if (!lastTarget.known || lastTarget.target != target) {
    lastTarget.ref = place(target, lastTarget.onMesh);
    lastTarget.target = target;
    lastTarget.known = true;
  }
  onMesh = lastTarget.onMesh;
  return lastTarget.ref;
}

// Leaves the corridor of polygons in `polys`, where only the first polyCount entries count.
// Callers must read it before another query overwrites the buffer.
NavMeshDetour::Plan NavMeshDetour::plan(dtPolyRef startRef, const Vec3& startPos, const Vec3& target) {
  Plan result;
  Vec3 targetOnMesh;
  const dtPolyRef endRef = placeTarget(target, targetOnMesh);
  if (!startRef || !endRef) return result;
  const NavSearch::Result found = search.find(startRef, endRef, startPos, targetOnMesh, polys.data(), kMaxPathPolys);
  if (found.count == 0) return result;
  result.polyCount = found.count;
  const bool reached = found.reachedEnd;
  if (reached) {
    result.end = targetOnMesh;
  } else {
    query->closestPointOnPoly(polys[found.count - 1], dtv(targetOnMesh), dtv(result.end), nullptr);
  }
  const float dx = target.x - result.end.x, dz = target.z - result.end.z;
  // Height is ignored here. With the default settings a target is found up to about 1.0 aside from
  // the mesh, but the tolerance is 0.6, so one 0.8 off the edge gives Partial even though its
  // polygon was reached.
  const bool close = dx * dx + dz * dz <= arriveTolerance * arriveTolerance;
  result.status = reached && close ? NavPathStatus::Complete : NavPathStatus::Partial;
  return result;
}

// ---- queries -------------------------------------------------------------------------------

NavMesh::NavMesh(const NavMeshSettings& settings, std::unique_ptr<NavMeshDetour> detour)
    : settings_(settings), detour_(std::move(detour)) {}

// Defined here because the unique_ptr needs the full NavMeshDetour type to delete it, and the
// header only declares that type.
NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const {
  const dtNavMesh& m = *detour_->mesh;
  int count = 0;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* tile = m.getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

NavPathStatus NavMesh::findPath(const Vec3& from, const Vec3& to, NavPath& path) const {
  NavMeshDetour& d = *detour_;
  path.clear();
  Vec3 start;
  const dtPolyRef startRef = d.place(from, start);
  const NavMeshDetour::Plan plan = d.plan(startRef, start, to);
  if (plan.status == NavPathStatus::Invalid) return path.status;
  int count = 0;
  // Pulls the polygon corridor tight into corner points, written as three floats each. Both ends
  // must already lie on the mesh, hence `start` and `plan.end` rather than the caller's points.
  d.query->findStraightPath(dtv(start), dtv(plan.end), d.polys.data(), plan.polyCount, d.cornerPoints.data(),
                            nullptr, nullptr, &count, NavMeshDetour::kMaxPathPolys);
  path.corners.resize(count);
  for (int i = 0; i < count; ++i) path.corners[i] = fromDt(&d.cornerPoints[i * 3]);
  path.status = plan.status;
  return path.status;
}

std::optional<Vec3> NavMesh::samplePosition(const Vec3& point, float maxDistance) const {
  // Written as a negation so that NaN is turned away along with zero and negative distances.
  if (!(maxDistance > 0)) return std::nullopt;
  const NavMeshDetour& d = *detour_;
  const Vec3 extents(maxDistance);
  dtPolyRef ref = 0;
  Vec3 nearest;
  if (dtStatusFailed(d.query->findNearestPoly(dtv(point), dtv(extents), &d.filter, &ref, dtv(nearest))) || !ref)
    return std::nullopt;
  // The search area is a box, whose corners reach beyond maxDistance: with a distance of 1, a
  // point 0.9 away on both x and z is inside the box but 1.27 away.
  if (glm::distance(nearest, point) > maxDistance) return std::nullopt;
  return nearest;
}

int NavMesh::shutGates(const Vec3& center, const Vec3& halfExtents, bool shut) const {
  const dtNavMesh& mesh = *detour_->mesh;
  // Polygons sit on the voxel grid, a little above or below the floor they cover: a box that
  // starts at the floor must still find them, so its height reaches a step further each way.
  const Vec3 reach(0, settings_.agentMaxClimb, 0);
  const Vec3 lo = center - halfExtents - reach, hi = center + halfExtents + reach;
  // The cached target may sit on a polygon that is about to change, so the next plan has to place
  // it again.
  detour_->lastTarget.known = false;
  int found = 0;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      dtPoly& poly = tile->polys[i];
      if (poly.getArea() != kGatePolyArea) continue;
      Vec3 pmin(std::numeric_limits<float>::max()), pmax(-std::numeric_limits<float>::max());
      for (int v = 0; v < poly.vertCount; ++v) {
        const Vec3 p = fromDt(&tile->verts[poly.verts[v] * 3]);
        pmin = glm::min(pmin, p);
        pmax = glm::max(pmax, p);
      }
      if (pmax.x < lo.x || pmin.x > hi.x || pmax.y < lo.y || pmin.y > hi.y || pmax.z < lo.z || pmin.z > hi.z) continue;
      // Polygons with no flags are passed over by Detour's filter and by NavSearch::run. The count
      // includes gates that were already in the requested state.
      poly.flags = shut ? 0 : 1;
      ++found;
    }
  }
  return found;
}

NavRayHit NavMesh::raycast(const Vec3& from, const Vec3& to) const {
  NavMeshDetour& d = *detour_;
  NavRayHit hit;
  Vec3 start;
  const dtPolyRef startRef = d.place(from, start);
  if (!startRef) {
    hit.hit = true;
    hit.point = from;
    return hit;
  }
  float t = 0;
  int visited = 0;
  d.query->raycast(startRef, dtv(start), dtv(to), &d.filter, &t, dtv(hit.normal), d.polys.data(), &visited,
                   NavMeshDetour::kMaxPathPolys);
  hit.hit = t <= 1.f;
  Vec3 end = hit.hit ? start + (to - start) * t : to;
  // The ray is traced in the horizontal plane, so the height is read from the last polygon visited
  // instead of from the straight line.
  if (visited > 0) d.query->getPolyHeight(d.polys[visited - 1], dtv(end), &end.y);
  hit.point = end;
  hit.distance = glm::length(Vec2(end.x - start.x, end.z - start.z));
  return hit;
}

}  // namespace eng
