/*
 * Runs the heart monitor in a bare world and reads its trace back column by column, as rows,
 * opacity and pixels. Health drives the colour and the amplitude, while stepping the world scrolls
 * the trace and brings in new pulses on real time. A spike is told from the flat line by its
 * height above the baseline, so the tests need not know its exact shape. Most tests share a
 * fixture that seeds the random numbers; the last one sets up its component inside a batch, as a
 * scene would.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "ui/hud/SimpleECG.h"

using namespace eng;

namespace {
// Each test gets its own world and component. `world` must stay the first member, because `ecg` is
// created in it.
struct Monitor : ::testing::Test {
  World world;
  SimpleECG& ecg = world.createObject("ECG").addComponent<SimpleECG>();
  void SetUp() override { ecg.seedRandom(7); }
};

// Leaves out alpha, which the tests check on its own; the tolerance absorbs the rounding of
// blended colours.
bool near(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}
}  // namespace

TEST_F(Monitor, ColourAndAmplitudeFollowHealth) {
  EXPECT_EQ(ecg.vida, 100);
  EXPECT_FLOAT_EQ(ecg.amplitude, 40) << "the tunable amplitude holds until the first change";
  const Color yellow(1, 235.f / 255.f, 4.f / 255.f);
  struct Case {
    int health;
    Color colour;
    float amplitude;
  };
  // The colour runs from red at 20 through yellow at 50 to green at 100: 75 is (75 - 50) / 50 =
  // 0.5 of the way to green, 35 is (35 - 20) / 30 = 0.5 of the way to yellow. The amplitude moves
  // in steps instead, and 20 and 19 sit on either side of one.
  const Case cases[] = {
      {100, Color(0, 1, 0), 28},
      {75, Color::lerp(yellow, Color(0, 1, 0), 0.5f), 28},
      {50, yellow, 28},
      {35, Color::lerp(Color(1, 0, 0), yellow, 0.5f), 20},
      {20, Color(1, 0, 0), 20},
      {19, Color(1, 0, 0), 5},
      {0, Color(1, 0, 0), 5},
  };
  for (const Case& c : cases) {
    // The first case sets the 100 it already has, and the amplitude still goes from 40 to 28: a
    // call counts even when the number stays the same.
    ecg.SetVida(c.health);
    EXPECT_TRUE(near(ecg.lineColor, c.colour)) << c.health;
    EXPECT_TRUE(near(ecg.drawingPointColor, c.colour)) << c.health;
    EXPECT_FLOAT_EQ(ecg.amplitude, c.amplitude) << c.health;
  }
}

TEST_F(Monitor, HealthStaysInRange) {
  ecg.RestarVida(250);
  EXPECT_EQ(ecg.vida, 0);
  ecg.SumarVida(20);
  EXPECT_EQ(ecg.vida, 20);
  ecg.SumarVida(500);
  EXPECT_EQ(ecg.vida, 100);
}

TEST_F(Monitor, TraceScrollsOneColumnPerFrameAndIsWrittenByTheDot) {
  world.step(1.f / 60);  // start and first frame
  const int before = ecg.row(200);
  world.step(1.f / 60);
  EXPECT_EQ(ecg.row(199), before) << "one column per frame, right to left";
  EXPECT_EQ(ecg.opacity(ecg.pointX()), 1.f);
  EXPECT_EQ(ecg.opacity(ecg.pointX() + 1), 0.f) << "beyond the drawing point the line is hidden";
  EXPECT_EQ(ecg.pointX(), 128);
  // The dot is drawn in the trace colour at the drawing point.
  const Color dot = ecg.texture()->getPixel(ecg.pointX(), ecg.row(ecg.pointX()));
  EXPECT_TRUE(near(dot, ecg.drawingPointColor));
  // `row()` still has a value for a hidden column. That is why the other tests can look for spikes
  // right of the drawing point.
  EXPECT_EQ(ecg.texture()->getPixel(250, ecg.row(250)).a, 0.f);
}

TEST_F(Monitor, PulsesArriveOnTheBeatWhateverTheTimeScale) {
  world.time().setTimeScale(0);
  world.step(1.f / 60);
  // Find the spike of the pulse placed at creation as it scrolls; after one beat (0.75 s) a
  // second pulse is placed at the entering edge.
  int maxRowAtEdge = 0;
  // 46 frames are 0.77 s, just over one beat. Every frame is searched, since the spike moves on by
  // a column each time.
  for (int f = 0; f < 46; ++f) {
    world.step(1.f / 60);
    for (int c = 200; c < SimpleECG::texWidth; ++c) maxRowAtEdge = std::max(maxRowAtEdge, ecg.row(c));
  }
  EXPECT_GT(maxRowAtEdge, SimpleECG::baseline() + 20) << "a new spike entered while game time was stopped";
}

TEST_F(Monitor, DirectionChangeResetsAndPlacesAPulseAtTheNewEdge) {
  ecg.SetEffects(std::nullopt, std::nullopt, std::nullopt, false);
  ecg.SetDirection(true);  // same direction: nothing
  ecg.SetDirection(false);
  EXPECT_FALSE(ecg.GetDirection());
  int spike = 0;
  for (int c = 0; c < 51; ++c) spike = std::max(spike, ecg.row(c) - SimpleECG::baseline());
  EXPECT_GT(spike, 25) << "the new pulse sits at the left edge";
  // Nothing may be left of the trace from before the turn, so these columns must match the
  // baseline exactly.
  for (int c = 60; c < SimpleECG::texWidth; ++c) EXPECT_EQ(ecg.row(c), SimpleECG::baseline());
}

namespace {
// The spikes (rows well above the baseline) between two columns, counted once each.
int spikesBetween(const SimpleECG& ecg, int from, int to) {
  // Counts the steps from low to high, both end columns included. Heights of 0, 25, 30, 5 and 22
  // above the baseline make two spikes; one already high at `from` counts too.
  int spikes = 0;
  bool inSpike = false;
  for (int c = from; c <= to; ++c) {
    const bool high = ecg.row(c) > SimpleECG::baseline() + 20;
    if (high && !inSpike) ++spikes;
    inSpike = high;
  }
  return spikes;
}
}  // namespace

TEST_F(Monitor, TheVisibleTraceShowsBeatsFromTheFirstFrame) {
  world.step(1.f / 60);
  // A beat is 0.75 s, or 45 columns at one per frame, so the 129 visible columns have room for at
  // least two. After a single frame they can only be there if the trace was filled beforehand.
  EXPECT_GE(spikesBetween(ecg, 0, ecg.pointX()), 2) << "no flat line when the HUD first appears";
}

TEST(MonitorFromAScene, AHeartRateOfZeroStillBeats) {
  World world;
  world.beginBatch();  // as a scene sets its fields before the component is created
  SimpleECG& ecg = world.createObject("ECG").addComponent<SimpleECG>();
  ecg.heartRate = 0;
  world.endBatch();
  EXPECT_FLOAT_EQ(ecg.heartRate, 20);
  int entered = 0;
  bool high = false;
  // At 20 beats a minute, seven seconds hold the beats at 3 s and 6 s but not the one at 9 s. A
  // spike stays in the 40-column window for several frames, so only its arrival is counted.
  for (int f = 0; f < 7 * 60; ++f) {
    world.step(1.f / 60);
    const bool now = spikesBetween(ecg, SimpleECG::texWidth - 40, SimpleECG::texWidth - 1) > 0;
    if (now && !high) ++entered;
    high = now;
  }
  EXPECT_EQ(entered, 2) << "a beat every 3 s";
}
