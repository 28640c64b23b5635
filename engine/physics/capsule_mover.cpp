#include "engine/physics/capsule_mover.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr int kMaxSlides = 4;
constexpr float kMinMove = 1e-5f;
constexpr float kHeightTolerance = 1e-3f;
constexpr int kRecoverPasses = 4;
constexpr float kEdgeProbeAside = 0.02f;
constexpr float kEdgeProbeAbove = 0.05f;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

CapsuleSettings sane(CapsuleSettings s) {
  s.radius = std::max(s.radius, 0.01f);
  s.height = std::max(s.height, 2 * s.radius);
  s.skinWidth = std::max(s.skinWidth, 1e-4f);
  s.stepOffset = std::clamp(s.stepOffset, 0.f, s.height);
  s.slopeLimit = std::clamp(s.slopeLimit, 0.f, 180.f);
  return s;
}

ColliderShape capsuleOf(const CapsuleSettings& s) {
  return ColliderShape::capsule(s.radius, s.height, s.center);
}

}  // namespace

CapsuleMover::CapsuleMover(PhysicsWorld& world, const CapsuleSettings& settings,
                           const Vec3& position, int layer, void* user)
    : world_(world), settings_(sane(settings)), position_(position), layer_(layer) {
  minWalkableNormalY_ = std::cos(settings_.slopeLimit * kDegToRad);
  ColliderSettings collider;
  collider.layer = layer;
  collider.user = user;
  collider.position = position;
  collider_ = world_.add(capsuleOf(settings_), collider);
  layer_ = world_.layer(collider_);
}

CapsuleMover::~CapsuleMover() { world_.remove(collider_); }

void CapsuleMover::setSettings(const CapsuleSettings& settings) {
  settings_ = sane(settings);
  minWalkableNormalY_ = std::cos(settings_.slopeLimit * kDegToRad);
  world_.setShape(collider_, capsuleOf(settings_));
}

void CapsuleMover::setLayer(int layer) {
  world_.setLayer(collider_, layer);
  layer_ = world_.layer(collider_);
}

void CapsuleMover::setEnabled(bool enabled) {
  enabled_ = enabled;
  world_.setEnabled(collider_, enabled);
}

void CapsuleMover::setUser(void* user) { world_.setUser(collider_, user); }

void CapsuleMover::setPosition(const Vec3& position) {
  if (!finite(position)) return;
  position_ = position;
  world_.setPose(collider_, position_, Quat(1, 0, 0, 0));
}

bool CapsuleMover::walkable(const Vec3& normal) const {
  return normal.y >= minWalkableNormalY_ - 1e-4f;
}

// A capsule touching an edge gets a normal that leans between the two faces; whether it can
// stand there depends on the face beyond the edge, which a short ray down just past the
// contact finds.
bool CapsuleMover::walkable(const CastHit& hit) const {
  if (walkable(hit.normal)) return true;
  Vec3 away(-hit.normal.x, 0, -hit.normal.z);
  const float flat = glm::length(away);
  if (flat < 1e-4f) return false;
  const Vec3 from = hit.point + away / flat * kEdgeProbeAside + Vec3(0, kEdgeProbeAbove, 0);
  auto face = world_.raycast(from, Vec3(0, -1, 0), 2 * kEdgeProbeAbove, mask(),
                             TriggerHits::Ignore, collider_);
  return face && walkable(face->normal);
}

// Ground to stand on: gentle enough, and no higher above the ground the move started from
// than a step.
bool CapsuleMover::standable(const CastHit& hit, float groundY) const {
  return hit.point.y - groundY <= settings_.stepOffset + kHeightTolerance && walkable(hit);
}

// Sweeps toward `motion` and stops a skin's width short of the first solid, so that the next
// sweep starts clear of it. A solid within the skin beyond the motion is still reported.
std::optional<CastHit> CapsuleMover::advance(Vec3& centre, const Vec3& motion,
                                             float& travelled) const {
  travelled = 0;
  const float length = glm::length(motion);
  if (length < kMinMove) return std::nullopt;
  const Vec3 dir = motion / length;
  const float skin = settings_.skinWidth;
  auto hit = world_.capsuleCast(centre, settings_.radius, settings_.height, dir, length + skin,
                                mask(), TriggerHits::Ignore, collider_);
  travelled = hit ? std::clamp(hit->distance - skin, 0.f, length) : length;
  centre += dir * travelled;
  return hit;
}

float CapsuleMover::rise(Vec3& centre, float distance) const {
  float travelled;
  advance(centre, Vec3(0, distance, 0), travelled);
  return travelled;
}

void CapsuleMover::slideAcross(Vec3& centre, Vec3 motion, float groundY,
                               CollisionFlags& flags) const {
  const Vec3 wanted = motion;
  Vec3 lastNormal(0);
  for (int i = 0; i < kMaxSlides; ++i) {
    const float length = glm::length(motion);
    if (length < kMinMove) return;
    const Vec3 dir = motion / length;
    float travelled;
    auto hit = advance(centre, motion, travelled);
    if (!hit) return;
    Vec3 n = hit->normal;
    // Ground that is gentle enough and low enough is walked up; anything else is a wall, and
    // a wall is slid along flat so that it can never be climbed.
    if (standable(*hit, groundY)) {
      flags.below = true;
    } else {
      if (hit->point.y > centre.y + halfCylinder())
        flags.above = true;
      else
        flags.sides = true;
      n.y = 0;
      const float flat = glm::length(n);
      n = flat > 1e-4f ? n / flat : -Vec3(dir.x, 0, dir.z);
    }
    Vec3 rest = dir * (length - travelled);
    rest -= glm::dot(rest, n) * n;
    // In a corner the second wall would push back into the first: follow their crease.
    if (i > 0 && glm::dot(rest, lastNormal) < 0) {
      const Vec3 crease = glm::cross(lastNormal, n);
      const float c = glm::length(crease);
      if (c < 1e-4f) return;
      rest = crease / c * glm::dot(rest, crease / c);
    }
    if (glm::dot(rest, wanted) <= 0) return;  // never turn back against the wanted motion
    motion = rest;
    lastNormal = n;
  }
}

void CapsuleMover::descend(Vec3& centre, float distance, float groundY, CollisionFlags& flags,
                           bool& steep) const {
  Vec3 motion(0, -distance, 0);
  for (int i = 0; i < kMaxSlides; ++i) {
    const float length = glm::length(motion);
    if (length < kMinMove) return;
    const Vec3 dir = motion / length;
    float travelled;
    auto hit = advance(centre, motion, travelled);
    if (!hit) return;
    const Vec3 n = hit->normal;
    if (n.y > 0) flags.below = true;
    if (standable(*hit, groundY)) return;
    // Too steep to stand on: slide down it with what is left of the fall.
    steep = true;
    if (n.y <= 0) flags.sides = true;
    Vec3 rest = dir * (length - travelled);
    rest -= glm::dot(rest, n) * n;
    if (rest.y > -kMinMove) return;
    motion = rest;
  }
}

// Whatever moved into the capsule since the last move (a closing door, a teleport) pushes
// it out; each push is a sweep, so it cannot push the capsule through a wall.
void CapsuleMover::recover(Vec3& centre) const {
  const float skin = settings_.skinWidth * 0.5f;
  for (int pass = 0; pass < kRecoverPasses; ++pass) {
    std::vector<PhysicsWorld::Penetration>& found = penetrations_;
    world_.capsulePenetrations(centre, settings_.radius + skin, settings_.height + 2 * skin, mask(),
                               collider_, found);
    if (found.empty()) return;
    auto deepest = std::max_element(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return a.depth < b.depth;
    });
    float travelled;
    advance(centre, deepest->normal * deepest->depth, travelled);
    if (travelled < kMinMove) return;
  }
}

CapsuleMover::Outcome CapsuleMover::attempt(const Vec3& start, const Vec3& across, float up,
                                            float down, float lift) const {
  Outcome out{start, {}, false};
  float risen = 0;
  if (up + lift > 0) {
    risen = rise(out.centre, up + lift);
    if (risen < up - kHeightTolerance) out.flags.above = true;
  }
  const float stepPart = std::max(0.f, risen - up);
  // The body hovers a skin's width above the ground it stands on.
  const float groundY = start.y - 0.5f * settings_.height - settings_.skinWidth;
  slideAcross(out.centre, across, groundY, out.flags);
  bool steep = false;
  descend(out.centre, stepPart + down, groundY, out.flags, steep);
  const float plainY = start.y + std::min(up, risen) - down;
  out.climbedSteep = steep && out.centre.y > plainY + kHeightTolerance;
  return out;
}

CollisionFlags CapsuleMover::move(const Vec3& displacement) {
  const bool wasGrounded = flags_.below;
  flags_ = {};
  if (!enabled_) return flags_;
  if (!finite(displacement)) {
    log::warning("character controller: a move that is not a finite number was ignored");
    return flags_;
  }
  Vec3 centre = position_ + settings_.center;
  recover(centre);
  const Vec3 across(displacement.x, 0, displacement.z);
  const float up = std::max(displacement.y, 0.f);
  const float down = std::max(-displacement.y, 0.f);
  const bool stepping = wasGrounded && settings_.stepOffset > 0 && glm::length(across) > kMinMove;

  // Lifted by this much, the bottom clears exactly the step offset above the ground.
  const float lift = std::max(0.f, settings_.stepOffset - settings_.skinWidth);
  Outcome out = attempt(centre, across, up, down, stepping ? lift : 0);
  // The step lifted the body onto ground too steep to stand on: walk as if there were no step.
  if (stepping && out.climbedSteep) out = attempt(centre, across, up, down, 0);

  flags_ = out.flags;
  position_ = out.centre - settings_.center;
  world_.setPose(collider_, position_, Quat(1, 0, 0, 0));
  return flags_;
}

}  // namespace eng
