/*
 * Steps a crowd of agents over a Detour navigation mesh. An update runs in phases: plan paths and
 * derive wanted velocities, bend those around neighbours, limit acceleration and predict the next
 * positions, push overlapping predictions apart, then move along the mesh and read back where each
 * agent ended up. A phase finishes for the whole crowd before the next begins, because agents read
 * each other's positions, velocities and steering. Setting a destination only marks a path as
 * pending; the search waits for the next update.
 */
#include "engine/nav/nav_agents.h"

#include <DetourCommon.h>
#include <DetourLocalBoundary.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/nav/nav_detour.h"

namespace eng {

namespace {
constexpr int kMaxCorners = 32;
constexpr int kMaxNeighbours = 8;
constexpr int kSeparationPasses = 4;
// Agents look this many radii around them for others and for walls to steer clear of.
constexpr float kAwarenessRadii = 12.f;

float horizontalLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
}  // namespace

// Detour's state for one agent. The corner arrays hold valid entries only up to cornerCount, and
// updateCorners refills them.
struct NavAgentCorridor {
  dtPathCorridor path;
  dtLocalBoundary walls;
  float cornerPoints[kMaxCorners * 3];
  unsigned char cornerFlags[kMaxCorners];
  dtPolyRef cornerPolys[kMaxCorners];
  int cornerCount = 0;
  NavAgentCorridor() { path.init(NavMeshDetour::kMaxPathPolys); }
};

// One query serves the whole crowd, so its obstacles must be cleared and filled again for each
// agent that samples it.
struct NavAgents::Avoidance {
  dtObstacleAvoidanceQuery query;
  dtObstacleAvoidanceParams params{};
  Avoidance() {
    query.init(kMaxNeighbours, 32);
    params.velBias = 0.4f;
    params.weightDesVel = 2.f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = 7;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 3;
  }
};

// ---- one agent -----------------------------------------------------------------------------

NavAgent::NavAgent(NavAgents& owner, const Vec3& position, const NavAgentParams& p)
    : params(p), owner_(owner), corridor_(std::make_unique<NavAgentCorridor>()), position_(position) {
  place(position);
}

NavAgent::~NavAgent() = default;

bool NavAgent::isOnNavMesh() const { return onMesh_ && owner_.mesh_; }

// Snaps the agent to the mesh and cuts its corridor down to the polygon found there. When nothing
// is near, position, corridor and onMesh_ stay as they were; without a mesh, onMesh_ is cleared.
// The path flags are left alone, so a caller must drop or replan a path whose polygons are now
// gone.
bool NavAgent::place(const Vec3& point) {
  if (!owner_.mesh_) {
    onMesh_ = false;
    return false;
  }
  NavMeshDetour& d = owner_.mesh_->detour();
  Vec3 onMesh;
  const dtPolyRef ref = d.place(point, onMesh);
  if (!ref) return false;
  corridor_->path.reset(ref, dtv(onMesh));
  corridor_->walls.reset();
  corridor_->cornerCount = 0;
  position_ = onMesh;
  onMesh_ = true;
  return true;
}

bool NavAgent::setDestination(const Vec3& target) {
  if (!enabled_ || !isOnNavMesh()) return false;
  Vec3 onMesh;
  if (!owner_.mesh_->detour().place(target, onMesh)) return false;
  // Chasers set the same target every frame; a path already heading there is kept.
  const bool same = glm::distance(target, destination_) < 0.01f && (hasPath_ || pending_);
  destination_ = target;
  if (!same) pending_ = true;
  return true;
}

float NavAgent::remainingDistance() const {
  if (pending_) return std::numeric_limits<float>::infinity();
  return hasPath_ ? remaining_ : 0.f;
}

NavPathStatus NavAgent::calculatePath(const Vec3& target, NavPath& path) const {
  if (!isOnNavMesh()) {
    path.clear();
    return path.status;
  }
  return owner_.mesh_->findPath(position_, target, path);
}

void NavAgent::resetPath() {
  pending_ = false;
  hasPath_ = false;
  status_ = NavPathStatus::Invalid;
  remaining_ = 0;
  // The corridor keeps its first polygon rather than being emptied, since planning and moving both
  // start from it.
  if (onMesh_) corridor_->path.reset(corridor_->path.getFirstPoly(), dtv(position_));
  corridor_->cornerCount = 0;
}

bool NavAgent::warp(const Vec3& point) {
  if (!place(point)) return false;
  resetPath();
  velocity_ = Vec3(0);
  return true;
}

bool NavAgent::moveTo(const Vec3& point) {
  const bool following = hasPath_ || pending_;
  if (!place(point)) return false;
  // The corridor no longer holds the old route after place, so an agent that was under way must
  // plan again from its new spot.
  hasPath_ = false;
  pending_ = following;
  return true;
}

void NavAgent::setEnabled(bool enabled) {
  // Without this, enabling an agent that is already enabled would drop its path and velocity.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  velocity_ = Vec3(0);
  resetPath();
  if (enabled) place(position_);
}

// Searches from the corridor's first polygon to the destination. The polygons arrive in a buffer
// shared by the whole mesh, so they go into the corridor at once, before another agent plans. Any
// status but Invalid counts as a path, and the corridor then aims at the point where that path
// stops, not at the requested target.
void NavAgent::plan() {
  pending_ = false;
  NavMeshDetour& d = owner_.mesh_->detour();
  dtPathCorridor& c = corridor_->path;
  const NavMeshDetour::Plan p = d.plan(c.getFirstPoly(), position_, destination_);
  status_ = p.status;
  hasPath_ = p.status != NavPathStatus::Invalid;
  if (hasPath_)
    c.setCorridor(dtv(p.end), d.polys.data(), p.polyCount);
  else
    c.reset(c.getFirstPoly(), dtv(position_));
}

// Refreshes the corners ahead and the distance left, summed from corner to corner: a corner 3
// units away and another 4 beyond it give 7. The corridor must already start at position_.
void NavAgent::updateCorners() {
  NavAgentCorridor& k = *corridor_;
  k.cornerCount = 0;
  remaining_ = 0;
  if (!hasPath_) return;
  NavMeshDetour& d = owner_.mesh_->detour();
  k.cornerCount = k.path.findCorners(k.cornerPoints, k.cornerFlags, k.cornerPolys, kMaxCorners, d.query, &d.filter);
  Vec3 from = position_;
  for (int i = 0; i < k.cornerCount; ++i) {
    const Vec3 corner = fromDt(&k.cornerPoints[i * 3]);
    remaining_ += glm::distance(from, corner);
    from = corner;
  }
  // A path with more turns than the corner buffer: the rest is counted as the crow flies.
  if (k.cornerCount == kMaxCorners && !(k.cornerFlags[kMaxCorners - 1] & DT_STRAIGHTPATH_END))
    remaining_ += glm::distance(from, fromDt(k.path.getTarget()));
}

Vec3 NavAgent::desiredVelocity(float dt) {
  const NavAgentCorridor& k = *corridor_;
  if (!hasPath_ || stopped_ || k.cornerCount == 0) return Vec3(0);
  const float toStop = remaining_ - params.stoppingDistance;
  if (toStop <= 1e-3f) return Vec3(0);
  Vec3 dir = fromDt(&k.cornerPoints[0]) - position_;
  // Heading is horizontal only; the mesh decides the height when the agent moves.
  dir.y = 0;
  const float len = horizontalLength(dir);
  if (len < 1e-4f) return Vec3(0);
  float speed = params.speed;
  // The highest speed from which the agent can still brake in time, from v² = 2as. With
  // acceleration 8 and 1 unit left it is 4, above the default speed of 3.5, so braking sets in at
  // about 0.77 units.
  if (params.autoBraking && params.acceleration > 0) speed = std::min(speed, std::sqrt(2 * params.acceleration * toStop));
  if (dt > 0) speed = std::min(speed, toStop / dt);  // never run past the stopping point in one step
  return dir / len * speed;
}

// ---- the crowd -----------------------------------------------------------------------------

NavAgents::NavAgents(std::shared_ptr<const NavMesh> mesh)
    : mesh_(std::move(mesh)), avoidance_(std::make_unique<Avoidance>()) {}

NavAgents::~NavAgents() = default;

void NavAgents::setMesh(std::shared_ptr<const NavMesh> mesh) {
  mesh_ = std::move(mesh);
  for (auto& a : agents_) {
    a->resetPath();
    a->velocity_ = Vec3(0);
    // Polygon references from the old mesh mean nothing in the new one, so each agent is placed
    // afresh. A failed search leaves onMesh_ untouched, hence the explicit clearing.
    if (!a->place(a->position_)) a->onMesh_ = false;
  }
}

NavAgent& NavAgents::add(const Vec3& position, const NavAgentParams& params) {
  // Agents are held by pointer so that references handed out survive the vector growing.
  agents_.push_back(std::unique_ptr<NavAgent>(new NavAgent(*this, position, params)));
  return *agents_.back();
}

// Destroys the agent, so references to it are dead afterwards. One that isn't in this crowd is
// ignored.
void NavAgents::remove(NavAgent& agent) {
  auto it = std::find_if(agents_.begin(), agents_.end(), [&](const auto& a) { return a.get() == &agent; });
  if (it != agents_.end()) agents_.erase(it);
}

void NavAgents::replanAll() {
  for (auto& a : agents_)
    if (a->hasPath_) a->pending_ = true;
}

void NavAgents::update(float dt) {
  // Written as a negation so that a NaN step is turned away too; the move phase divides by dt.
  if (!mesh_ || !(dt > 0)) return;
  NavMeshDetour& d = mesh_->detour();
  auto walking = [](const NavAgent& a) { return a.enabled_ && a.onMesh_; };

  for (auto& a : agents_) {
    if (!walking(*a)) continue;
    // Checks the next 16 polygons of the corridor, so a route that has become impassable close
    // ahead is planned again.
    if (a->hasPath_ && !a->corridor_->path.isValid(16, d.query, &d.filter)) a->pending_ = true;
    if (a->pending_) a->plan();
    a->updateCorners();
    a->steer_ = a->desiredVelocity(dt);
  }
  avoidOthers(dt);
  for (auto& a : agents_) {
    if (!walking(*a)) continue;
    const Vec3 change = a->steer_ - a->velocity_;
    // Speeding up and braking share this limit. With acceleration 8 and dt 0.1 the velocity
    // changes by at most 0.8, so reaching 3.5 from rest takes five updates.
    const float maxChange = a->params.acceleration * dt;
    const float len = glm::length(change);
    a->velocity_ += len > maxChange && len > 0 ? change * (maxChange / len) : change;
    a->velocity_.y = 0;
    a->nextStep_ = a->position_ + a->velocity_ * dt;
  }
  // Must come before the move along the mesh, which then cuts short any push that leads off it.
  separate();
  for (auto& a : agents_) {
    if (!walking(*a)) continue;
    dtPathCorridor& c = a->corridor_->path;
    const Vec3 before = a->position_;
    c.movePosition(dtv(a->nextStep_), d.query, &d.filter);
    a->position_ = fromDt(c.getPos());
    // Walls and other agents may have cut the step short; the velocity is what really happened.
    Vec3 moved = (a->position_ - before) / dt;
    moved.y = 0;
    // Only a shorter step is taken over: being pushed along by a neighbour must not add speed that
    // carries into the next update.
    if (horizontalLength(moved) < horizontalLength(a->velocity_)) a->velocity_ = moved;
    const Vec3 facing(a->velocity_.x, 0, a->velocity_.z);
    if (horizontalLength(facing) > 0.1f)
      a->rotation_ = rotateTowards(a->rotation_, lookRotation(facing), a->params.angularSpeed * dt);
    // The earlier corners were measured before the move; this keeps remainingDistance current for
    // callers between updates.
    if (a->hasPath_) a->updateCorners();
  }
}

float NavAgents::widestRadius() const {
  float widest = 0;
  for (const auto& a : agents_)
    if (a->enabled_ && a->onMesh_) widest = std::max(widest, a->params.radius);
  return widest;
}

void NavAgents::avoidOthers(float) {
  NavMeshDetour& d = mesh_->detour();
  dtObstacleAvoidanceQuery& q = avoidance_->query;
  // Everyone an agent could take into account lies within a cell of it.
  const float widest = widestRadius();
  // A widest radius of 0.5 gives cells of 6.5: an awareness range of 6 plus the radius of the
  // widest neighbour, the same reach as the distance test below.
  nearby_.rebuild(widest * (kAwarenessRadii + 1), agents_.size(), [&](size_t i, Vec3& p) {
    p = agents_[i]->position_;
    return agents_[i]->enabled_ && agents_[i]->onMesh_;
  });
  for (auto& a : agents_) {
    // Agents standing still don't dodge, but others still count them as obstacles.
    if (!a->enabled_ || !a->onMesh_ || horizontalLength(a->steer_) < 1e-3f) continue;
    const float range = a->params.radius * kAwarenessRadii;
    q.reset();
    int neighbours = 0;
    nearby_.near(a->position_, candidates_);
    for (uint32_t k : candidates_) {
      auto& b = agents_[k];
      if (b == a || !b->enabled_ || !b->onMesh_ || neighbours == kMaxNeighbours) continue;
      const Vec3 diff = b->position_ - a->position_;
      // Agents on different floors ignore each other: two of height 2 do so once more than 2 units
      // apart vertically.
      if (std::abs(diff.y) > (a->params.height + b->params.height) * 0.5f) continue;
      if (horizontalLength(diff) > range + b->params.radius) continue;
      // Agents are handled in turn, so a neighbour's steer_ may already be its adjusted velocity
      // rather than the one it first wanted.
      q.addCircle(dtv(b->position_), b->params.radius, dtv(b->velocity_), dtv(b->steer_));
      ++neighbours;
    }
    if (neighbours == 0) continue;  // the path alone keeps the agent off the walls
    dtLocalBoundary& walls = a->corridor_->walls;
    const dtPolyRef here = a->corridor_->path.getFirstPoly();
    // Wall segments are kept between updates and gathered again only after the agent has strayed a
    // quarter of its range, 1.5 units for a radius of 0.5, or when their polygons stop being
    // valid.
    if (glm::distance(fromDt(walls.getCenter()), a->position_) > range * 0.25f || !walls.isValid(d.query, &d.filter))
      walls.update(here, dtv(a->position_), range, d.query, &d.filter);
    for (int i = 0; i < walls.getSegmentCount(); ++i) {
      const float* s = walls.getSegment(i);
      // Only walls in front matter.
      if (dtTriArea2D(dtv(a->position_), s, s + 3) < 0) continue;
      q.addSegment(s, s + 3);
    }
    Vec3 chosen;
    q.sampleVelocityAdaptive(dtv(a->position_), a->params.radius, a->params.speed, dtv(a->velocity_), dtv(a->steer_),
                             dtv(chosen), &avoidance_->params);
    a->steer_ = chosen;
  }
}

// Pushes overlapping agents apart, half the overlap each, a few times over so that a crowd
// settles.
void NavAgents::separate() {
  // Cells twice as wide as two agents side by side: no push within a pass carries an agent
  // from beyond them into reach.
  const float cell = 4 * widestRadius();
  for (int pass = 0; pass < kSeparationPasses; ++pass) {
    // Pushes move the predicted positions, so the grid is rebuilt for each pass.
    nearby_.rebuild(cell, agents_.size(), [&](size_t i, Vec3& p) {
      p = agents_[i]->nextStep_;
      return agents_[i]->enabled_ && agents_[i]->onMesh_;
    });
    for (size_t i = 0; i < agents_.size(); ++i) {
      NavAgent& a = *agents_[i];
      if (!a.enabled_ || !a.onMesh_) continue;
      nearby_.near(a.nextStep_, candidates_);
      for (uint32_t k : candidates_) {
        const size_t j = k;
        // Handles each pair once, since the push below moves both agents.
        if (j <= i) continue;
        NavAgent& b = *agents_[j];
        if (!b.enabled_ || !b.onMesh_) continue;
        Vec3 diff = a.nextStep_ - b.nextStep_;
        if (std::abs(diff.y) > (a.params.height + b.params.height) * 0.5f) continue;
        diff.y = 0;
        const float reach = a.params.radius + b.params.radius;
        float dist = horizontalLength(diff);
        if (dist >= reach) continue;
        if (dist < 1e-4f) {
          // Exactly on top of each other: part them along a fixed axis so the result repeats.
          diff = Vec3(i < j ? 1.f : -1.f, 0, 0);
          dist = 1;
        }
        // Two agents of radius 0.5 whose centres are 0.6 apart overlap by 0.4, so each moves 0.2.
        const Vec3 push = diff / dist * ((reach - dist) * 0.5f);
        a.nextStep_ += push;
        b.nextStep_ -= push;
      }
    }
  }
}

}  // namespace eng
