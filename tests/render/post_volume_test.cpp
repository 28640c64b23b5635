/*
 * Checks how post-processing volumes are merged into one set of settings for a camera position.
 * Profiles hold effects whose values count only once overridden; volumes add a priority, a weight
 * and, when local, a box with a blend distance. resolvePostSettings starts from the defaults and
 * lays the volumes over them.
 */
#include <gtest/gtest.h>

#include "engine/render/frame/post_volume.h"

using namespace eng;

namespace {

TEST(PostVolumes, NothingOverriddenGivesTheDefaults) {
  PostProfile empty;
  empty.add<Vignette>();  // present, but no value overridden
  const PostSettings s = resolvePostSettings({{&empty}}, Vec3(0));
  EXPECT_EQ(s.vignette.intensity.value, 0);
  EXPECT_EQ(s.vignette.smoothness.value, 0.2f);
  EXPECT_EQ(s.depthOfField.mode.value, DepthOfField::Mode::Off);
}

TEST(PostVolumes, HigherPriorityBlendsOverLowerByItsWeight) {
  PostProfile base, scare;
  base.add<ColorAdjustments>().saturation.override(-20);
  base.get<ColorAdjustments>()->contrast.override(10);
  // Only saturation is overridden here, so the contrast of the lower volume must come through
  // untouched.
  scare.add<ColorAdjustments>().saturation.override(-100);
  // Listed high first: the order in the list must not matter, only the priority.
  const std::vector<PostVolumeDesc> vols = {{&scare, true, {}, 0, 0.5f, 1}, {&base, true, {}, 0, 1, 0}};
  const PostSettings s = resolvePostSettings(vols, Vec3(0));
  EXPECT_FLOAT_EQ(s.colorAdjustments.saturation.value, -60);  // -20 halfway to -100
  EXPECT_FLOAT_EQ(s.colorAdjustments.contrast.value, 10);     // the scare leaves it alone
}

// The flag is read at each resolve, so switching it back on brings the override back with its
// value intact.
TEST(PostVolumes, AnInactiveOverrideIsSkipped) {
  PostProfile p;
  auto& grain = p.add<FilmGrain>();
  grain.intensity.override(1);
  grain.active = false;
  EXPECT_EQ(resolvePostSettings({{&p}}, Vec3(0)).filmGrain.intensity.value, 0);
  grain.active = true;
  EXPECT_EQ(resolvePostSettings({{&p}}, Vec3(0)).filmGrain.intensity.value, 1);
}

// The box reaches 1 m from the origin. A camera at x = 3 is 2 m outside it, half of the 4 m blend
// distance, so half of 0.8 is left; at x = 5 the fade has just reached zero.
TEST(PostVolumes, ALocalVolumeFadesInOverItsBlendDistance) {
  PostProfile p;
  p.add<Vignette>().intensity.override(0.8f);
  PostVolumeDesc local{&p, false, BoundingBox::fromCenterSize(Vec3(0), Vec3(2)), 4};
  struct Case {
    Vec3 camera;
    float expected;
  };
  for (const Case c : {Case{{0, 0, 0}, 0.8f}, Case{{3, 0, 0}, 0.4f}, Case{{5, 0, 0}, 0.f}, Case{{20, 0, 0}, 0.f}})
    EXPECT_NEAR(resolvePostSettings({local}, c.camera).vignette.intensity.value, c.expected, 1e-5) << c.camera.x;
}

// A mode or a blade count has no halfway value, so a weight of 0.1 already takes it over whole. A
// weight of 0 must still leave the default.
TEST(PostVolumes, ValuesThatCannotBlendSwitchAtAnyWeight) {
  PostProfile p;
  auto& dof = p.add<DepthOfField>();
  dof.mode.override(DepthOfField::Mode::Bokeh);
  dof.bladeCount.override(7);
  const PostSettings s = resolvePostSettings({{&p, true, {}, 0, 0.1f}}, Vec3(0));
  EXPECT_EQ(s.depthOfField.mode.value, DepthOfField::Mode::Bokeh);
  EXPECT_EQ(s.depthOfField.bladeCount.value, 7);
  EXPECT_EQ(resolvePostSettings({{&p, true, {}, 0, 0}}, Vec3(0)).depthOfField.mode.value, DepthOfField::Mode::Off);
}

TEST(PostProfile, ACopyOwnsItsOverrides) {
  PostProfile a;
  a.add<Bloom>().intensity.override(2);
  PostProfile b(a);
  // Were the effect shared between the copies, this 5 would show up in the first profile too.
  b.get<Bloom>()->intensity.override(5);
  b.remove<Bloom>();
  EXPECT_EQ(a.get<Bloom>()->intensity.value, 2);
  EXPECT_FALSE(b.has<Bloom>());
  EXPECT_EQ(&a.add<Bloom>(), a.get<Bloom>()) << "adding again gives the existing one";
}

}  // namespace
