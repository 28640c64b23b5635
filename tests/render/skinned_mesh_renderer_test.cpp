// The skinned renderer on a character made by the art scripts: its joints are objects that
// clips move by path, and its bones follow them.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/clip_file.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/components/skinned_mesh_renderer.h"
#include "engine/render/assets/render_assets.h"
#include "engine/render/render_service.h"

using namespace eng;

namespace {

struct SkinnedFigure : ::testing::Test {
  LogCapture log;
  World world;
  SceneObject& doctor = world.createObject("Doctor");

  SkinnedMeshRenderer& make(const char* model) {
    doctor.setActive(false);  // fields first, then the joints on creation
    auto& r = doctor.addComponent<SkinnedMeshRenderer>();
    r.model = RenderAssets::global().findModel(model);
    doctor.setActive(true);
    return r;
  }
};

TEST_F(SkinnedFigure, BuildsItsJointsWhereClipsFindThemAndItsBonesFollow) {
  SkinnedMeshRenderer& r = make("doctor");
  ASSERT_TRUE(r.model);
  for (const char* path : {"Hips/Spine/Neck/Head", "Hips/Spine/Neck/Head/Jaw", "Hips/Spine/ShoulderR/ElbowR/HandR", "Hips/LegL/KneeL/FootL"})
    EXPECT_TRUE(doctor.transform().find(path)) << path;
  EXPECT_EQ(r.joints().size(), r.model->skeleton.joints.size());

  // At rest every bone is where the mesh was bound: no vertex moves.
  r.updateBones();
  for (const Mat4& b : r.bones())
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(glm::length(b[c] - Mat4(1)[c]), 0.f, 1e-4f);

  auto& anim = doctor.addComponent<Animation>();
  auto walk = clips::find("doctor/walk");
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->name(), "walk");
  EXPECT_EQ(walk->wrapMode(), WrapMode::Loop);
  anim.addClip(walk);
  anim.play("walk");
  Transform* leg = doctor.transform().find("Hips/LegL");
  const Vec3 foot = doctor.transform().find("Hips/LegL/KneeL/FootL")->position();
  world.advance(0.5, 60);
  EXPECT_GT(angleBetween(leg->localRotation(), Quat(1, 0, 0, 0)), 15.f) << "the walk swings the leg";
  EXPECT_GT(glm::length(doctor.transform().find("Hips/LegL/KneeL/FootL")->position() - foot), 0.05f);
  // The whole figure moved and turned: the bones are where their joints are, in its space.
  doctor.transform().setPosition({3, 0, 1});
  r.updateBones();
  const int legJoint = [&] {
    for (size_t i = 0; i < r.joints().size(); ++i)
      if (r.joints()[i].get() == &leg->object()) return static_cast<int>(i);
    return -1;
  }();
  ASSERT_GE(legJoint, 0);
  const Mat4 expected = doctor.transform().worldToLocal() * leg->localToWorld() * r.model->skeleton.joints[legJoint].inverseBind;
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(glm::length(r.bones()[legJoint][c] - expected[c]), 0.f, 1e-4f);
}

TEST_F(SkinnedFigure, WithoutAModelItSaysSoAndDrawsNothing) {
  SkinnedMeshRenderer& r = make("no_such_model");
  EXPECT_FALSE(r.model);
  EXPECT_TRUE(log.contains(LogLevel::Error, "no_such_model"));
  EXPECT_TRUE(r.joints().empty());
  world.advance(0.1, 60);
}

}  // namespace
