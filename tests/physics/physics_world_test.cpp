/*
 * Tests PhysicsWorld directly, without scene objects: colliders are added from a shape and
 * settings, then found again through rays, overlaps and bounds by the ids that add returned. One
 * row of differing shapes on separate layers serves the query tests, so a mask or trigger choice
 * decides which collider comes next along the ray. The closing tests feed in bad layers, meshes
 * and poses, and check both the logged message and the fallback.
 */
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace eng;

namespace {

// Along +x from the origin: a box on layer 1 at x = 5, a trigger sphere at x = 10, a capsule
// on layer 2 at x = 15 and a floor triangle pair on layer 3 below x = 20.
struct Row : ::testing::Test {
  PhysicsWorld world;
  // Just the addresses matter: each is handed over as a collider's user pointer and compared with
  // what a hit returns.
  int tags[4] = {0, 1, 2, 3};
  ColliderId box, trigger, capsule, floor;

  void SetUp() override {
    box = world.add(ColliderShape::box({2, 2, 2}), at({5, 0, 0}, 1, &tags[0]));
    ColliderSettings t = at({10, 0, 0}, 0, &tags[1]);
    t.trigger = true;
    trigger = world.add(ColliderShape::sphere(0.5f), t);
    capsule = world.add(ColliderShape::capsule(0.5f, 2), at({15, 0, 0}, 2, &tags[2]));
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // Wound so that both triangles face up, which makes a ray from below meet their back.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    floor = world.add(ColliderShape::triangles(mesh), at({20, -1, 0}, 3, &tags[3]));
  }
  static ColliderSettings at(const Vec3& p, int layer, void* user) {
    ColliderSettings s;
    s.position = p;
    s.layer = layer;
    s.user = user;
    return s;
  }
};

TEST_F(Row, RayFindsTheFirstColliderWithDistancePointNormalAndUser) {
  // The direction has length 2, yet the distance comes back as 4, the gap to the box's face at x =
  // 4: it is measured in world units, not in multiples of the direction.
  auto hit = world.raycast({0, 0, 0}, {2, 0, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, box);
  EXPECT_EQ(hit->user, &tags[0]);
  EXPECT_NEAR(hit->distance, 4, 1e-3);
  EXPECT_NEAR(hit->point.x, 4, 1e-3);
  EXPECT_NEAR(hit->normal.x, -1, 1e-3);
}

TEST_F(Row, RayRespectsMaskTriggersAndLength) {
  const Vec3 o(0, 0, 0), x(1, 0, 0);
  // Ends 0.1 short of the box's face.
  EXPECT_FALSE(world.raycast(o, x, 3.9f));
  EXPECT_EQ(world.raycast(o, x, 100, ~layerBit(1))->collider, trigger);
  EXPECT_EQ(world.raycast(o, x, 100, ~layerBit(1), TriggerHits::Ignore)->collider, capsule);
  EXPECT_FALSE(world.raycast(o, x, 100, layerBit(7)));
  // A direction of zero length or a negative reach gives no hit.
  EXPECT_FALSE(world.raycast(o, Vec3(0), 100));
  EXPECT_FALSE(world.raycast(o, x, -1));
}

TEST_F(Row, RayFromInsideAColliderDoesNotHitIt) {
  // Starts within the capsule and leaves through its side. Nothing else lies ahead at this height,
  // as the floor is at y = -1.
  auto hit = world.raycast({15, 0.5f, 0}, {1, 0, 0}, 100);
  EXPECT_FALSE(hit);
  EXPECT_EQ(world.raycast({5, 0, 0}, {1, 0, 0}, 100)->collider, trigger);
}

TEST_F(Row, RayHitsTrianglesFromEitherSide) {
  auto down = world.raycast({20, 5, 0}, {0, -1, 0}, 100);
  auto up = world.raycast({20, -5, 0}, {0, 1, 0}, 100);
  ASSERT_TRUE(down && up);
  EXPECT_EQ(down->collider, floor);
  // From y = 5 down to the floor at y = -1.
  EXPECT_NEAR(down->distance, 6, 1e-3);
  EXPECT_NEAR(down->normal.y, 1, 1e-3);
  EXPECT_NEAR(up->normal.y, -1, 1e-3);  // always facing the ray
}

TEST_F(Row, RaycastAllListsEachColliderOnceNearestFirst) {
  auto hits = world.raycastAll({-5, 0, 0}, {1, 0, 0}, 100);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, box);
  EXPECT_EQ(hits[1].collider, trigger);
  EXPECT_EQ(hits[2].collider, capsule);
  // The sphere's surface is at 10 - 0.5 = 9.5, and the ray starts at -5. The floor is missing from
  // the list because the ray passes 1 above it.
  EXPECT_NEAR(hits[1].distance, 14.5f, 1e-3);
  EXPECT_EQ(world.raycastAll({-5, 0, 0}, {1, 0, 0}, 100, kAllLayers, TriggerHits::Ignore).size(), 2u);
}

TEST_F(Row, DisabledAndRemovedCollidersAreNotHit) {
  world.setEnabled(box, false);
  EXPECT_EQ(world.raycast({0, 0, 0}, {1, 0, 0}, 100)->collider, trigger);
  world.setEnabled(box, true);
  EXPECT_EQ(world.raycast({0, 0, 0}, {1, 0, 0}, 100)->collider, box);
  world.remove(box);
  EXPECT_FALSE(world.contains(box));
  EXPECT_EQ(world.raycast({0, 0, 0}, {1, 0, 0}, 100)->collider, trigger);
  // The freed slot is reused under a new generation: the old handle stays dead.
  ColliderId again = world.add(ColliderShape::box({1, 1, 1}));
  EXPECT_EQ(again.index, box.index);
  EXPECT_FALSE(world.contains(box));
  world.setPose(box, {0, 0, 0}, Quat(1, 0, 0, 0));  // harmless
  // Four at the start, one removed and one added. The call with the dead handle changed nothing in
  // the count.
  EXPECT_EQ(world.size(), 4u);
}

TEST_F(Row, SphereOverlapTakesMaskAndTriggerChoice) {
  // Lets the comparison hold whatever order the query lists its colliders in.
  auto sorted = [](std::vector<ColliderId> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  // Reaches the box (face at x = 6) and the trigger (surface at x = 9.5).
  EXPECT_EQ(sorted(world.overlapSphere({7.7f, 0, 0}, 1.9f)), sorted({box, trigger}));
  EXPECT_EQ(world.overlapSphere({7.7f, 0, 0}, 1.9f, kAllLayers, TriggerHits::Ignore),
            std::vector<ColliderId>{box});
  EXPECT_EQ(world.overlapSphere({7.7f, 0, 0}, 1.9f, ~layerBit(1)), std::vector<ColliderId>{trigger});
  // Now the sphere covers x from 6.1 to 9.3 and fits between the two surfaces.
  EXPECT_TRUE(world.overlapSphere({7.7f, 0, 0}, 1.6f).empty());
  // The centre is 0.1 below the floor's plane, so the radius of 0.2 reaches it from the underside.
  EXPECT_EQ(world.overlapSphere({20, -1.1f, 0.5f}, 0.2f), std::vector<ColliderId>{floor});
}

TEST_F(Row, BoundsFollowPoseCentreAndScale) {
  Bounds b = world.bounds(box);
  EXPECT_NEAR(b.min.x, 4, 1e-4);
  EXPECT_NEAR(b.max.y, 1, 1e-4);
  world.setShape(box, ColliderShape::box({2, 2, 2}, {0, 1, 0}));
  // Scale is applied before rotation: the height of 2 becomes 6 and the offset of 1 becomes 3,
  // then the quarter turn lays both along x. That puts the centre at 5 - 3 = 2.
  world.setPose(box, {5, 0, 0}, angleAxis(90, {0, 0, 1}), {1, 3, 1});  // tall box lying along -x
  b = world.bounds(box);
  EXPECT_NEAR(b.size().x, 6, 1e-3);
  EXPECT_NEAR(b.size().y, 2, 1e-3);
  EXPECT_NEAR(b.center().x, 2, 1e-3);  // the centre offset (0, 3, 0) turned to -x
  b = world.bounds(capsule);
  // A capsule's height of 2 includes its round ends; the width is twice the radius.
  EXPECT_NEAR(b.size().y, 2, 1e-3);
  EXPECT_NEAR(b.size().x, 1, 1e-3);
  // An id that names no collider gives empty bounds.
  EXPECT_EQ(world.bounds(ColliderId{}).size(), Vec3(0));
}

TEST_F(Row, LayerMatrixIsSymmetric) {
  LayerMatrix m;
  EXPECT_TRUE(m.collides(3, 4));
  // Set in one order and read in the other, so the matrix must record both directions.
  m.set(3, 4, false);
  EXPECT_FALSE(m.collides(4, 3));
  EXPECT_EQ(m.mask(3), kAllLayers & ~layerBit(4));
  EXPECT_EQ(m.mask(40), kNoLayers);
  // The last layer is a layer like any other; one past it is none.
  m.set(31, 0, false);
  EXPECT_FALSE(m.collides(0, 31));
  EXPECT_TRUE(m.collides(31, 31));
  EXPECT_EQ(m.mask(32), kNoLayers);
  EXPECT_EQ(m.mask(-1), kNoLayers);
  const LayerMask before = m.mask(0);
  // With one layer out of range the whole call is ignored, and the valid layer 0 keeps its mask.
  m.set(32, 0, false);
  m.set(0, -1, false);
  EXPECT_EQ(m.mask(0), before);
}

TEST(PhysicsWorldInput, TheLastLayerIsKeptAndOnePastItFallsBack) {
  LogCapture log;
  PhysicsWorld world;
  ColliderSettings last, past;
  last.layer = 31;
  past.layer = 32;
  const ColliderId a = world.add(ColliderShape::box({1, 1, 1}), last);
  const ColliderId b = world.add(ColliderShape::box({1, 1, 1}), past);
  EXPECT_EQ(world.layer(a), 31);
  EXPECT_EQ(world.layer(b), 0);
  EXPECT_EQ(log.count("layer 32 is not in 0..31"), 1);
  EXPECT_EQ(log.count("layer 31"), 0);
  // Both boxes lie at the origin, but the one that fell back to layer 0 is kept out by the mask.
  EXPECT_EQ(world.overlapSphere({0, 0, 0}, 1, layerBit(31)), std::vector<ColliderId>{a});
}

TEST(PhysicsWorldInput, BadShapesAndLayersAreReportedAndFallBack) {
  LogCapture log;
  PhysicsWorld world;
  auto broken = std::make_shared<TriangleMesh>();
  broken->vertices = {{0, 0, 0}};
  // Indices 1 and 2 point past the single vertex.
  broken->indices = {0, 1, 2};
  ColliderId mesh = world.add(ColliderShape::triangles(broken));
  ColliderId empty = world.add(ColliderShape::triangles(nullptr));
  ColliderSettings odd;
  odd.layer = 99;
  ColliderId flat = world.add(ColliderShape::box({1, 0, 1}), odd);
  EXPECT_EQ(world.layer(flat), 0);
  // The flat box can still be found, while the two bad meshes take up no space. All the same they
  // keep valid ids, so the caller can go on using what add returned.
  EXPECT_TRUE(world.overlapSphere({0, 0, 0}, 5) == std::vector<ColliderId>{flat});
  EXPECT_TRUE(world.contains(mesh) && world.contains(empty));
  // The pose is refused and the box stays at the origin, where the ray from above still meets it.
  world.setPose(flat, {NAN, 0, 0}, Quat(1, 0, 0, 0));
  EXPECT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}, 10));
  EXPECT_TRUE(log.contains(LogLevel::Error, "index points past its 1 vertices"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "layer 99 is not in 0..31"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "not a finite number"));
}

}  // namespace
