// Boxes are answered by exact casts rather than Bullet's general convex cast: rays must agree
// with Bullet's exact test against the same box made of triangles, and capsule sweeps with a
// brute-force search.
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace eng;

namespace {

ColliderSettings at(const Vec3& p, const Quat& q = Quat(1, 0, 0, 0)) {
  ColliderSettings s;
  s.position = p;
  s.rotation = q;
  return s;
}

// The same box as twelve triangles: Bullet's ray test against triangles is exact.
std::shared_ptr<TriangleMesh> boxMesh(const Vec3& size) {
  auto mesh = std::make_shared<TriangleMesh>();
  const Vec3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i) mesh->vertices.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
  mesh->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                   2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  return mesh;
}

// A fixed spray of rays from outside the box towards points around it.
template <class F>
void eachRay(F&& f) {
  for (int i = 0; i < 400; ++i) {
    const float a = 0.37f * i, b = 0.61f * i;
    const Vec3 origin = Vec3(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b)) * 6.f;
    const Vec3 aim(std::sin(1.3f * i) * 1.8f, std::cos(0.7f * i) * 1.2f, std::sin(2.1f * i) * 2.f);
    f(origin, aim - origin);
  }
}

TEST(BoxCasts, RaysMeetABoxWhereTheyMeetItsTriangles) {
  const Vec3 size(2.2f, 3, 0.2f), centre(1, 1.5f, -2);
  for (const Quat& turn : {Quat(1, 0, 0, 0), angleAxis(30, glm::normalize(Vec3(1, 2, 0)))}) {
    PhysicsWorld boxes, triangles;
    boxes.add(ColliderShape::box(size), at(centre, turn));
    triangles.add(ColliderShape::triangles(boxMesh(size)), at(centre, turn));
    int hits = 0;
    eachRay([&](const Vec3& from, const Vec3& towards) {
      const Vec3 origin = centre + turn * from;
      const auto a = boxes.raycast(origin, towards, 20), b = triangles.raycast(origin, towards, 20);
      ASSERT_EQ(a.has_value(), b.has_value()) << "ray from " << origin.x << " " << origin.y << " " << origin.z;
      if (!a) return;
      ++hits;
      EXPECT_NEAR(a->distance, b->distance, 1e-4f);
      EXPECT_NEAR(glm::dot(a->normal, b->normal), 1, 1e-3f);
    });
    EXPECT_GT(hits, 30);
  }
}

// The first touch found by brute force: the capsule's axis sampled finely, the distance of each
// sample to the box, and halving the step once the capsule is within its radius.
struct Touch {
  float distance;
  Vec3 normal;
};
std::optional<Touch> firstTouch(const Vec3& half, const Vec3& centre, float radius, float halfCylinder,
                                const Vec3& direction, float length) {
  auto gap = [&](float t, Vec3* normal) {
    float best = 1e9f;
    for (int i = 0; i <= 400; ++i) {
      const Vec3 p = centre + direction * t + Vec3(0, halfCylinder * (i / 200.f - 1), 0);
      const Vec3 away = p - glm::clamp(p, -half, half);
      const float d = glm::length(away);
      if (d < best) {
        best = d;
        if (normal) *normal = away / d;
      }
    }
    return best;
  };
  float before = 0, after = -1;
  for (int i = 0; i <= 1000; ++i)
    if (gap(length * i / 1000.f, nullptr) <= radius) {
      after = length * i / 1000.f;
      break;
    }
  if (after < 0) return std::nullopt;
  before = std::max(0.f, after - length / 1000.f);
  for (int i = 0; i < 30; ++i) {
    const float mid = (before + after) / 2;
    (gap(mid, nullptr) <= radius ? after : before) = mid;
  }
  Touch touch{after, Vec3(0)};
  gap(before, &touch.normal);
  return touch;
}

// An upright capsule swept at an upright box along a table of motions: face on, onto the top,
// at edges and a corner, grazing the rounding, clear past it.
TEST(BoxCasts, ACapsuleSweptAtAnUprightBoxTouchesItWhereItFirstComesWithinItsRadius) {
  PhysicsWorld world;
  const Vec3 size(2, 0.6f, 1), centre(0, 0.3f, 0);
  world.add(ColliderShape::box(size), at(centre));
  struct Sweep {
    Vec3 from, direction;
    float distance;
  };
  const Sweep sweeps[] = {
      {{-3, 0.9f, 0}, {1, 0, 0}, 4},
      {{0, 2.5f, 0.2f}, {0, -1, 0}, 2},
      {{-2, 0.9f, -2}, glm::normalize(Vec3(1, 0, 1)), 4},
      {{-2, 2.2f, 0}, glm::normalize(Vec3(1, -0.6f, 0)), 3},
      {{-2, 2.2f, -2}, glm::normalize(Vec3(1, -0.5f, 1)), 4},
      {{-3, 0.9f, 1.2f}, {1, 0, 0}, 6},
      {{-3, 0.9f, 0.85f}, {1, 0, 0}, 6},
      {{-3, 2.4f, 0}, {1, 0, 0}, 6},
      {{-3, 0.9f, 0}, {1, 0, 0}, 0.5f},
  };
  for (const Sweep& s : sweeps) {
    SCOPED_TRACE(testing::Message() << "from " << s.from.x << " " << s.from.y << " " << s.from.z);
    const auto hit = world.capsuleCast(s.from, 0.4f, 1.8f, s.direction, s.distance, kAllLayers, TriggerHits::Ignore);
    const auto touch = firstTouch(size * 0.5f, s.from - centre, 0.4f, 0.5f, s.direction, s.distance);
    ASSERT_EQ(hit.has_value(), touch.has_value());
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, touch->distance, 1e-3f);
    EXPECT_GT(glm::dot(hit->normal, touch->normal), 0.99f);
  }
  // A capsule already touching the box is left to the general sweep, which stops it at once.
  const auto touching = world.capsuleCast({-1.3f, 0.9f, 0}, 0.4f, 1.8f, {1, 0, 0}, 1, kAllLayers, TriggerHits::Ignore);
  ASSERT_TRUE(touching);
  EXPECT_LT(touching->distance, 1e-3f);
}

}  // namespace
