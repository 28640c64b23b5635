/*
 * Drives a CapsuleMover through small physics worlds one 60 Hz frame at a time and checks where it
 * ends up. Each frame asks for a displacement made of the walking velocity and a vertical speed
 * that the test keeps itself; the mover answers with a position and contact flags, and isGrounded
 * decides the next vertical speed. Tests using the fixture's world get a floor and a body standing
 * on it, while those that loop over cases or need another layout build a fresh world with the same
 * body settings.
 */
#include "engine/physics/capsule_mover.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {

constexpr float kDt = 1.f / 60.f;

// The height includes the round ends, so the centre is 0.9 above the feet. The skin is a gap kept
// to surfaces: a body at rest has its feet 0.08 above the floor.
CapsuleSettings body() {
  CapsuleSettings s;
  s.height = 1.8f;
  s.radius = 0.4f;
  s.skinWidth = 0.08f;
  s.stepOffset = 0.3f;
  s.slopeLimit = 45.f;
  return s;
}

// A room floor 40 x 40 with its top at y = 0, and a body standing on it at the origin.
struct Ground : ::testing::Test {
  // Must be declared before mover, whose initialiser uses it; members are built in this order and
  // destroyed in reverse.
  PhysicsWorld world;
  // Half the height plus the skin puts the centre at 0.98, the resting position, so the body
  // neither drops nor overlaps the floor at the start.
  CapsuleMover mover{world, body(), {0, 0.9f + 0.08f, 0}};
  float verticalSpeed = 0;
  // Starts far above any real height so that the first frame of walk replaces it.
  float lowestFeet = 1e9f;

  void SetUp() override { box({40, 0.2f, 40}, {0, -0.1f, 0}); }

  ColliderId box(const Vec3& size, const Vec3& centre, const Quat& rotation = Quat(1, 0, 0, 0),
                 int layer = 0) {
    ColliderSettings s;
    s.position = centre;
    s.rotation = rotation;
    s.layer = layer;
    return world.add(ColliderShape::box(size), s);
  }
  float feet() const { return mover.position().y - 0.9f; }

  // Walks as the player's joystick does: across at `velocity`, under gravity, frame by frame.
  void walk(const Vec3& velocity, float seconds) {
    // Rounded, since the float division can land just under a whole number and a plain cast would
    // lose a frame.
    for (int frame = 0; frame < int(std::lround(seconds / kDt)); ++frame) {
      mover.move(Vec3(velocity.x * kDt, verticalSpeed * kDt, velocity.z * kDt));
      // On the ground a small downward speed remains, about 8 mm a frame, so that the next move
      // still touches the floor and reports it. The test for a negative speed leaves an upward
      // jump alone.
      if (mover.isGrounded() && verticalSpeed < 0)
        verticalSpeed = -0.5f;
      else
        verticalSpeed -= 9.8f * kDt;
      // Taken every frame, so a brief dip into the floor shows even if the body has recovered by
      // the end.
      lowestFeet = std::min(lowestFeet, feet());
    }
  }
};

TEST_F(Ground, StandingStillStaysGrounded) {
  walk({0, 0, 0}, 1);
  EXPECT_TRUE(mover.isGrounded());
  EXPECT_NEAR(feet(), 0.08f, 0.01f);
}

TEST_F(Ground, WalkingIntoAWallSlidesAlongIt) {
  box({0.2f, 3, 20}, {3, 1.5f, 0});  // face at x = 2.9
  const Vec3 diagonal = glm::normalize(Vec3(1, 0, 1)) * 5.f;
  walk(diagonal, 2);
  // The centre can come no nearer than the radius, x = 2.5. The lower bound of 2.4 leaves room for
  // the skin, which would hold it at 2.42.
  EXPECT_LE(mover.position().x, 2.9f - 0.4f + 1e-3f);
  EXPECT_GT(mover.position().x, 2.9f - 0.4f - 0.1f);
  // Each axis gets 3.54 m/s of the 5, so two seconds of unhindered sliding give about 7 m along z.
  EXPECT_GT(mover.position().z, 6.f);  // kept going along the wall
  // One more move into the wall and slightly down, so that both contacts come from the same call.
  mover.move(diagonal * kDt + Vec3(0, -0.01f, 0));
  EXPECT_TRUE(mover.collisionFlags().sides);
  EXPECT_TRUE(mover.isGrounded());
}

TEST_F(Ground, NeverPassesThroughAThinWallEvenAtSpeed) {
  box({0.05f, 3, 20}, {3, 1.5f, 0});
  // At 60 m/s a frame covers 1 m, twenty times the wall's thickness. Checking only the end
  // position of a move would miss the wall.
  for (float speed : {5.f, 20.f, 60.f}) {
    mover.setPosition({0, 0.98f, 0});
    walk({speed, 0, 0}, 1);
    EXPECT_LT(mover.position().x, 3.f - 0.4f) << "at " << speed << " m/s";
  }
}

TEST_F(Ground, IntoACornerStops) {
  box({0.2f, 3, 20}, {3, 1.5f, 0});
  box({20, 3, 0.2f}, {0, 1.5f, 3});
  // Mostly along x: the body meets the first wall after about half a second, then slides along z
  // at 1.4 m/s and reaches the second well within the three seconds.
  walk(glm::normalize(Vec3(1, 0, 0.3f)) * 5.f, 3);
  EXPECT_LE(mover.position().x, 2.5f + 1e-3f);
  EXPECT_LE(mover.position().z, 2.5f + 1e-3f);
  EXPECT_GT(mover.position().x, 2.3f);
  EXPECT_GT(mover.position().z, 2.3f);
}

struct StepCase {
  float height;
  bool climbs;
};

TEST_F(Ground, ClimbsStepsUpToTheStepOffset) {
  // 0.28 and 0.34 lie just either side of the step offset of 0.3.
  for (const StepCase& c : {StepCase{0.1f, true}, StepCase{0.28f, true}, StepCase{0.34f, false},
                            StepCase{0.6f, false}}) {
    // A new world for each case, so that the step of one case is not in the way of the next.
    PhysicsWorld w;
    ColliderSettings s;
    s.position = {0, -0.1f, 0};
    w.add(ColliderShape::box({40, 0.2f, 40}), s);
    s.position = {5, c.height / 2, 0};
    w.add(ColliderShape::box({6, c.height, 6}), s);  // its face at x = 2
    CapsuleMover m(w, body(), {0, 0.98f, 0});
    float vy = 0;
    // 90 frames at 5 m/s make 7.5 m at most, which ends on top of the step, since it runs from x =
    // 2 to x = 8.
    for (int frame = 0; frame < 90; ++frame) {
      m.move(Vec3(5 * kDt, vy * kDt, 0));
      vy = m.isGrounded() && vy < 0 ? -0.5f : vy - 9.8f * kDt;
    }
    const float feetY = m.position().y - 0.9f;
    if (c.climbs) {
      EXPECT_GT(m.position().x, 4.f) << "step " << c.height;
      EXPECT_NEAR(feetY, c.height + 0.08f, 0.02f) << "step " << c.height;
      EXPECT_TRUE(m.isGrounded());
    } else {
      EXPECT_LT(m.position().x, 2.f - 0.4f + 1e-3f) << "step " << c.height;
      // A step that is too high must not lift the body part of the way either.
      EXPECT_LT(feetY, 0.1f) << "step " << c.height;
    }
  }
}

struct SlopeCase {
  float degrees;
  bool climbs;
};

TEST_F(Ground, WalksUpGentleSlopesAndNotSteepOnes) {
  // 40 and 55 degrees lie either side of the slope limit of 45.
  for (const SlopeCase& c : {SlopeCase{20, true}, SlopeCase{40, true}, SlopeCase{55, false},
                             SlopeCase{70, false}}) {
    PhysicsWorld w;
    ColliderSettings s;
    s.position = {0, -0.1f, 0};
    w.add(ColliderShape::box({40, 0.2f, 40}), s);
    // A long slab tilted about z, its lower edge buried in the floor near x = 2.
    const float a = c.degrees * kDegToRad;
    const float length = 8;
    s.rotation = angleAxis(c.degrees, {0, 0, 1});
    // From (2, 0) the centre goes half the length up the slope, then half the thickness down at
    // right angles to it, so the top face starts exactly at floor level at x = 2. For 20 degrees
    // that gives a centre near (5.84, 1.13).
    s.position = Vec3(2, 0, 0) + Vec3(std::cos(a), std::sin(a), 0) * (length / 2) +
                 Vec3(std::sin(a), -std::cos(a), 0) * 0.25f;
    w.add(ColliderShape::box({length, 0.5f, 6}), s);
    CapsuleMover m(w, body(), {0, 0.98f, 0});
    float vy = 0;
    float highest = 0;
    for (int frame = 0; frame < 120; ++frame) {
      m.move(Vec3(3 * kDt, vy * kDt, 0));
      vy = m.isGrounded() && vy < 0 ? -0.5f : vy - 9.8f * kDt;
      // The peak is kept, not the final height, so a body that climbs a steep slope and slides
      // back is still caught.
      highest = std::max(highest, m.position().y - 0.98f);
    }
    if (c.climbs)
      EXPECT_GT(highest, 1.f) << c.degrees << " degrees";
    else
      EXPECT_LT(highest, 0.35f) << c.degrees << " degrees";
  }
}

TEST_F(Ground, LandsFromAFiftyMetreFallAndStaysAboveTheFloor) {
  mover.setPosition({0, 50.9f, 0});
  // Falling 50 m takes about 3.2 s and ends near 31 m/s, or 0.52 m a frame, more than twice the
  // floor's thickness of 0.2.
  walk({0, 0, 0}, 5);
  EXPECT_TRUE(mover.isGrounded());
  EXPECT_GE(lowestFeet, 0.f);
  EXPECT_NEAR(feet(), 0.08f, 0.01f);
}

TEST_F(Ground, FallingOntoAThinFloorStopsOnIt) {
  // Only 0.02 thick, with its top at 20.01. After a drop of 39 m the body moves about 0.46 m a
  // frame, so it could step right over the floor.
  box({4, 0.02f, 4}, {0, 20, 0});
  mover.setPosition({0, 60, 0});
  walk({0, 0, 0}, 5);
  EXPECT_TRUE(mover.isGrounded());
  EXPECT_NEAR(feet(), 20.01f + 0.08f, 0.02f);
}

TEST_F(Ground, AJumpStopsUnderACeiling) {
  box({10, 0.2f, 10}, {0, 2.3f, 0});  // underside at 2.2
  // Enough for a rise of 3.3 m, while the head has only 0.32 m of room.
  verticalSpeed = 8;
  bool hitAbove = false;
  for (int frame = 0; frame < 30; ++frame) {
    // The speed is not cleared on contact and is still upward after 30 frames, so the body keeps
    // pushing at the ceiling while the height is checked.
    mover.move(Vec3(0, verticalSpeed * kDt, 0));
    hitAbove = hitAbove || mover.collisionFlags().above;
    verticalSpeed -= 9.8f * kDt;
    EXPECT_LE(mover.position().y + 0.9f, 2.2f + 1e-3f);
  }
  EXPECT_TRUE(hitAbove);
}

TEST_F(Ground, WalksThroughLayersItDoesNotCollideWith) {
  box({0.2f, 3, 20}, {3, 1.5f, 0}, Quat(1, 0, 0, 0), 5);
  // Turns off only the pair 0 and 5. The floor is on layer 0 and still carries the body, and the
  // wall was added before this change, so the setting has to apply to existing colliders.
  world.layers().set(0, 5, false);
  walk({5, 0, 0}, 1.5f);
  EXPECT_GT(mover.position().x, 6.f);
  EXPECT_TRUE(mover.isGrounded());
}

TEST_F(Ground, WalksOffALedgeAndFalls) {
  PhysicsWorld w;
  ColliderSettings s;
  s.position = {0, 2.9f, 0};
  w.add(ColliderShape::box({4, 0.2f, 4}), s);  // top at 3, edge at x = 2
  s.position = {0, -0.1f, 0};
  w.add(ColliderShape::box({40, 0.2f, 40}), s);
  CapsuleMover m(w, body(), {0, 3.98f, 0});
  float vy = 0;
  // Two seconds suffice: the body leaves the edge after about 0.7 s and needs less than 0.8 s for
  // the 3 m drop.
  for (int frame = 0; frame < 120; ++frame) {
    m.move(Vec3(3 * kDt, vy * kDt, 0));
    vy = m.isGrounded() && vy < 0 ? -0.5f : vy - 9.8f * kDt;
  }
  EXPECT_TRUE(m.isGrounded());
  EXPECT_NEAR(m.position().y - 0.9f, 0.08f, 0.01f);
}

}  // namespace

TEST_F(Ground, WhatMovesIntoTheBodyPushesItOutButNeverThroughAWall) {
  // A door leaf swung shut 0.3 into the body's right side (its face at x = 0.1, the radius 0.4, the
  // skin 0.08), with a wall behind the body on its left: none, far enough to leave room, too near.
  struct Case {
    const char* what;
    float wallFace;  // 0: no wall
    float lowestX, highestX;
  };
  // Clear of the leaf, the centre is at 0.1 - 0.4 = -0.3 or further left. In the last case wall
  // and leaf are 0.65 apart, less than the body's width of 0.8, so it cannot clear both: it may
  // stay in the leaf but must not go past -0.15, where it touches the wall.
  const Case cases[] = {{"no wall", 0, -0.5f, -0.299f},
                        {"room behind", -0.9f, -0.5f, -0.299f},
                        {"no room behind", -0.55f, -0.55f + 0.4f - 1e-3f, 1e-3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsWorld room;
    ColliderSettings floor;
    floor.position = {0, -0.1f, 0};
    room.add(ColliderShape::box({40, 0.2f, 40}), floor);
    if (c.wallFace != 0) {
      ColliderSettings wall;
      wall.position = {c.wallFace - 0.5f, 1.5f, 0};
      room.add(ColliderShape::box({1, 3, 4}), wall);
    }
    // Made before the leaf is added, so the body starts out free and the leaf then appears inside
    // it, as a closing door would.
    CapsuleMover standing{room, body(), {0, 0.98f, 0}};
    ColliderSettings leaf;
    leaf.position = {0.6f, 1.5f, 0};
    room.add(ColliderShape::box({1, 3, 1}), leaf);
    // The moves have no sideways part, so any change in x comes from being pushed out. The slight
    // downward part keeps the floor contact for isGrounded.
    for (int frame = 0; frame < 10; ++frame) standing.move({0, -0.01f, 0});
    const float x = standing.position().x;
    EXPECT_LE(x, c.highestX);
    EXPECT_GE(x, c.lowestX);
    EXPECT_TRUE(standing.isGrounded());
  }
}
