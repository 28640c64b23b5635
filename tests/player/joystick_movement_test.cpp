/*
 * Lets a player walk for a fixed simulated time and compares the distance with what the stick, the
 * keys or the run should give. The usual order is stand() to settle him on the floor, note the
 * start, deflect the stick, advance, and compare. Full deflection walks 5 units a second, which
 * the expected distances build on. Stick and keys stay as last set until a test changes them, and
 * some tests take the floor away to watch the fall.
 */
#include "engine/input/input.h"
#include "game/Noises.h"
#include "walk_level.h"

using namespace eng;
using walk::WalkLevel;

namespace {

struct StickCase {
  const char* what;
  float yaw, pitch;  // the body's turn and the camera's tilt, degrees (positive pitch looks down)
  Vec2 stick;
  Vec3 walked;  // in one second
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside StickCase; a
// failing case then prints its description and not its bytes.
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.what; }

class StickWalks : public WalkLevel, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickWalks, RelativeToTheCameraAtTheStickDeflection) {
  const StickCase& c = GetParam();
  player.transform().setEulerAngles({0, c.yaw, 0});
  camera.transform().setLocalEulerAngles({c.pitch, 0, 0});
  stand();
  const Vec3 start = player.transform().position();
  deflect(c.stick);
  world.advance(1);
  const Vec3 walked = flat(player.transform().position() - start);
  EXPECT_NEAR(walked.x, c.walked.x, 0.02f);
  EXPECT_NEAR(walked.z, c.walked.z, 0.02f);
  EXPECT_TRUE(body->isGrounded());
}

// Distances follow from 5 units a second: 0.5 gives 2.5, and (0.6, 0.8) has length 1, so it gives
// (3, 4), length 5. With the camera looking straight down, its forward direction has no level
// part, so ahead gives nothing, while its right is still level.
INSTANTIATE_TEST_SUITE_P(
    Cases, StickWalks,
    ::testing::Values(StickCase{"ahead", 0, 0, {0, 1}, {0, 0, 5}},
                      StickCase{"ahead of a camera turned right", 90, 0, {0, 1}, {5, 0, 0}},
                      StickCase{"half deflection, half speed", 0, 0, {0, 0.5f}, {0, 0, 2.5f}},
                      StickCase{"a diagonal keeps its length", 0, 0, {0.6f, 0.8f}, {3, 0, 4}},
                      StickCase{"looking straight down, sideways still walks", 0, 90, {1, 0}, {5, 0, 0}},
                      StickCase{"looking straight down, ahead goes nowhere", 0, 90, {0, 1}, {0, 0, 0}},
                      StickCase{"inside the dead zone", 0, 0, {0, 0.05f}, {0, 0, 0}}),
    [](const auto& info) {
      // GoogleTest accepts no spaces or commas in a case name, so only letters and digits are
      // kept; descriptions must still differ after that.
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST_F(WalkLevel, WithoutACameraTheStickWalksInWorldAxes) {
  camera.setTag("Untagged");
  // Turned a quarter, so walking by the body's own axes would go along z and miss the expected +x.
  player.transform().setEulerAngles({0, 90, 0});
  stand();
  const Vec3 start = player.transform().position();
  deflect({1, 0});
  world.advance(1);
  EXPECT_NEAR(player.transform().position().x - start.x, 5, 0.02f);
}

TEST_F(WalkLevel, GravityPullsFromTheGroundedPushOfMinusHalf) {
  stand();
  EXPECT_TRUE(mover->grounded());
  EXPECT_FLOAT_EQ(mover->verticalSpeed(), -0.5f);
  const float y0 = player.transform().position().y;

  floor.setActive(false);  // the ground gives way under a standing player
  const int frames = 30;
  for (int i = 0; i < frames; ++i) world.step(1 / 60.f);
  // The first frame still starts grounded and resets to -0.5; every one after adds 9.8 / 60.
  EXPECT_FALSE(mover->grounded());
  // Thirty frames add gravity 29 times: -0.5 - 9.8 * 29 / 60 is about -5.24.
  EXPECT_NEAR(mover->verticalSpeed(), -0.5f - 9.8f * (frames - 1) / 60, 1e-3f);
  EXPECT_LT(player.transform().position().y, y0 - 1);
}

TEST_F(WalkLevel, NothingMovesWhileGameTimeIsStopped) {
  stand();
  deflect({0, 1});
  world.advance(0.5);
  world.time().setTimeScale(0);
  const Vec3 at = player.transform().position();
  const float vy = mover->verticalSpeed();
  deflect({1, 1});
  // With the stick pushed and the floor gone, a step that ignored the stopped time would move him
  // both sideways and down.
  floor.setActive(false);
  world.advance(1);
  EXPECT_EQ(player.transform().position(), at);
  EXPECT_EQ(mover->verticalSpeed(), vy);
}

TEST_F(WalkLevel, TheGameOverStopsTheWalkButNotTheFall) {
  mover->moveSpeed = 0;
  stand();
  const Vec3 start = player.transform().position();
  deflect({0, 1});
  floor.setActive(false);
  world.advance(0.5);
  EXPECT_NEAR(glm::length(flat(player.transform().position() - start)), 0, 1e-4f);
  EXPECT_LT(player.transform().position().y, start.y - 0.5f);
}

// On a desktop the keys stand in for the stick while no finger holds it.
TEST_F(WalkLevel, KeysWalkWhenNoFingerHoldsTheStick) {
  Input& input = world.service<Input>();
  stand();
  // Queued events wait for the next frame. No KeyUp is sent for W or D, so both are still held
  // when the finger takes over below.
  auto key = [&](InputEvent::Kind kind, Key k) {
    InputEvent e;
    e.kind = kind;
    e.key = k;
    input.queue(e);
  };
  key(InputEvent::Kind::KeyDown, Key::W);
  key(InputEvent::Kind::KeyDown, Key::D);
  Vec3 start = player.transform().position();
  world.advance(1);
  const Vec3 walked = flat(player.transform().position() - start);
  // Each axis gets 5 / sqrt(2), about 3.54; adding the two keys unscaled would give 7.07.
  EXPECT_NEAR(glm::length(walked), 5, 0.03f);  // a diagonal is no faster than the stick
  EXPECT_NEAR(walked.x, walked.z, 0.02f);

  // A finger on the stick takes over from the keys.
  deflect({-1, 0});
  start = player.transform().position();
  world.advance(1);
  EXPECT_NEAR(player.transform().position().x - start.x, -5, 0.02f);
  // W is still down, so any movement along z would mean the keys were being added to the stick.
  EXPECT_NEAR(player.transform().position().z - start.z, 0, 0.02f);
}

// The run: Shift held on a desktop, or the touch control until the stick is let go; its
// steps are heard farthest. Without a run factor (the walk's own way) neither speeds him up.
TEST_F(WalkLevel, ShiftOrTheRunControlRunsAndTheStepsCarryFarther) {
  stand();
  Input& input = world.service<Input>();
  auto shift = [&](InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    e.key = Key::LeftShift;
    input.queue(e);
  };
  // The factor 1.6 gives 8 units in the second; 1 gives the plain 5 and the walk's reach, even
  // with Shift down.
  for (float factor : {1.6f, 1.f}) {
    mover->multiplicadorCorrer = factor;
    for (int fps : {10, 30, 60, 240}) {
      SCOPED_TRACE(::testing::Message() << factor << " at " << fps);
      player.transform().setPosition({0, 0.98f, 0});
      world.advance(0.1, fps);
      shift(InputEvent::Kind::KeyDown);
      deflect({0, 1});
      Vec3 start = player.transform().position();
      world.advance(1, fps);
      EXPECT_NEAR(flat(player.transform().position() - start).z, 5 * factor, 0.06f);
      EXPECT_NEAR(world.service<Noises>().currentSteps().reach, factor > 1 ? mover->ruidoCorrer : mover->ruidoAndar, 0.2f);
      // Shift is released before the toggle, so the second distance rests on the touch control
      // alone, with the stick still held.
      shift(InputEvent::Kind::KeyUp);
      mover->ToggleRun();
      start = player.transform().position();
      world.advance(1, fps);
      EXPECT_NEAR(flat(player.transform().position() - start).z, 5 * factor, 0.06f) << "the touch control";
      letGo();
      world.advance(0.2, fps);
      EXPECT_FALSE(mover->running()) << "letting go of the stick ends the run";
    }
  }
}

}  // namespace
