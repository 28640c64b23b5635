/*
 * Pins the distance attenuation curve on its own, then the mix that applies it to a voice.
 * spatialBlend weighs a flat sound, heard from straight ahead at full volume, against one placed
 * at its real distance and direction. The placed gain in the second test is the curve's value at
 * distance 4 under the default settings.
 */
#include <gtest/gtest.h>

#include "engine/audio/spatial.h"

using namespace eng;

TEST(Rolloff, CurvesBetweenMinAndMaxDistance) {
  struct Case {
    Rolloff rolloff;
    float min, max, distance, gain;
  };
  // Logarithmic is min / distance with the distance held within min..max: 2 / 8 = 0.25. Linear is
  // (max - distance) / (max - min): (11 - 6) / 10 = 0.5.
  const Case cases[] = {
      {Rolloff::Logarithmic, 1, 500, 0.5f, 1.f},    // inside minDistance
      {Rolloff::Logarithmic, 1, 500, 4, 0.25f},
      {Rolloff::Logarithmic, 2, 15, 8, 0.25f},
      {Rolloff::Logarithmic, 1, 15, 30, 1.f / 15},  // held past maxDistance
      {Rolloff::Linear, 1, 11, 1, 1.f},
      {Rolloff::Linear, 1, 11, 6, 0.5f},
      {Rolloff::Linear, 1, 11, 20, 0.f},
      {Rolloff::Linear, 5, 5, 6, 0.f},              // max not beyond min
      {Rolloff::Logarithmic, 0, 10, 5, 0.001f / 5}, // a zero minDistance is taken as tiny
  };
  for (const Case& c : cases)
    EXPECT_NEAR(rolloffGain(c.rolloff, c.min, c.max, c.distance), c.gain, 1e-5f)
        << int(c.rolloff) << " " << c.min << ".." << c.max << " at " << c.distance;
}

TEST(SpatialMix, BlendMixesFlatAndPlacedSound) {
  VoiceSettings s;
  s.volume = 0.8f;
  const Quat facing{1, 0, 0, 0};
  const Vec3 right{4, 0, 0};

  SpatialMix flat = spatialMix(s, right, {0, 0, 0}, facing);
  EXPECT_FLOAT_EQ(flat.gain, 0.8f);
  EXPECT_EQ(flat.direction, Vec3(0, 0, 1));

  s.spatialBlend = 1;
  SpatialMix placed = spatialMix(s, right, {0, 0, 0}, facing);
  EXPECT_FLOAT_EQ(placed.gain, 0.8f * 0.25f);
  EXPECT_NEAR(placed.direction.x, 1.f, 1e-6f);

  s.spatialBlend = 0.5f;
  SpatialMix half = spatialMix(s, right, {0, 0, 0}, facing);
  // The gains blend linearly: halfway between 1 and 0.25 is 0.625.
  EXPECT_FLOAT_EQ(half.gain, 0.8f * 0.625f);
  EXPECT_NEAR(half.direction.x, half.direction.z, 1e-6f) << "halfway between ahead and right";

  s.spatialBlend = 1;
  s.volume = 3;  // volumes are 0..1
  // At zero distance the rolloff is 1, so only the volume clamp decides this gain.
  EXPECT_FLOAT_EQ(spatialMix(s, {0, 0, 0}, {0, 0, 0}, facing).gain, 1.f);
}
