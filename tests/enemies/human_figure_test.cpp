#include <gtest/gtest.h>

#include "enemies/HumanFigure.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip_file.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/components/mesh_renderer.h"

using namespace eng;

namespace {

constexpr const char* kJointNames[] = {"Hips",      "Spine",  "Neck",  "Head", "ShoulderL", "ElbowL",
                                       "HandL",     "ShoulderR", "ElbowR", "HandR", "LegL", "KneeL",
                                       "FootL",     "LegR",   "KneeR", "FootR"};

// The world box of everything the figure draws.
BoundingBox drawnBounds(SceneObject& root) {
  BoundingBox all;
  for (MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>()) {
    const BoundingBox b = r->mesh->bounds().transformed(r->transform().localToWorld());
    all.add(b.min);
    all.add(b.max);
  }
  return all;
}

struct Figure : ::testing::Test {
  LogCapture log;
  World world;
  SceneObject& person = world.createObject("Person");

  HumanFigure& make(float height, const char* prop = "") {
    person.setActive(false);  // fields first, then the build on creation
    auto& f = person.addComponent<HumanFigure>();
    f.height = height;
    f.prop = prop;
    person.setActive(true);
    return f;
  }
};

TEST_F(Figure, StandsOnItsFeetAtItsHeightWithEveryJointWhereTheClipsLookForIt) {
  for (float height : {1.8f, 2.1f}) {
    World w;
    SceneObject& o = w.createObject("Person");
    o.setActive(false);
    o.addComponent<HumanFigure>().height = height;
    o.setActive(true);
    HumanFigure& f = *o.getComponent<HumanFigure>();
    for (const char* j : kJointNames) {
      SCOPED_TRACE(j);
      ASSERT_NE(f.joint(j), nullptr);
      EXPECT_EQ(o.transform().find(HumanFigure::jointPath(j)), &f.joint(j)->transform());
    }
    const BoundingBox b = drawnBounds(o);
    EXPECT_NEAR(b.min.y, 0, 0.03f) << height;
    EXPECT_NEAR(b.max.y, height, 0.08f * height) << height;
    // A person, not a pole: shoulders about a quarter of the height wide, a body thinner front to back.
    EXPECT_GT(b.size().x, 0.22f * height);
    EXPECT_LT(b.size().z, b.size().x);
  }
  EXPECT_EQ(HumanFigure::jointPath("Tail"), "");
}

TEST_F(Figure, TheCoatAndTheHammerAreThereOnlyWhenAsked) {
  HumanFigure& plain = make(1.8f);
  const size_t plainParts = person.getComponentsInChildren<MeshRenderer>().size();
  EXPECT_EQ(person.transform().find("Hips/Spine/ShoulderR/ElbowR/HandR/Martillo"), nullptr);
  EXPECT_EQ(plain.joint("Hips")->getComponent<MeshRenderer>()->materials.size(), 1u);  // trousers only

  World w;
  SceneObject& doctor = w.createObject("Doctor");
  doctor.setActive(false);
  auto& coated = doctor.addComponent<HumanFigure>();
  coated.coat = {0.9f, 0.9f, 0.88f, 1};
  coated.prop = "hammer";
  doctor.setActive(true);
  EXPECT_EQ(coated.joint("Hips")->getComponent<MeshRenderer>()->materials.size(), 2u);  // trousers and coat
  Transform* hammer = doctor.transform().find("Hips/Spine/ShoulderR/ElbowR/HandR/Martillo");
  ASSERT_NE(hammer, nullptr);
  EXPECT_EQ(doctor.getComponentsInChildren<MeshRenderer>().size(), plainParts + 1);
  // Hanging from the hand, the hammer's head is down by the shins.
  EXPECT_LT(hammer->position().y, 0.5f);
}

// Every clip keys every joint (so switching clips leaves no limb behind), and the attack's
// blow brings the hammer head down in front of the figure at the moment the enemy strikes.
TEST_F(Figure, TheClipsMoveEveryJointAndTheBlowLandsInFront) {
  make(1.8f, "hammer");
  Animation& anim = person.addComponent<Animation>();
  ASSERT_EQ(HumanFigure::addClips(anim), static_cast<int>(std::size(HumanFigure::kClipNames)));
  for (const char* n : HumanFigure::kClipNames) {
    SCOPED_TRACE(n);
    const auto clip = clips::find(std::string("figure_") + n);
    ASSERT_TRUE(clip);
    int keyed = 0;
    for (const TransformTrack& t : clip->tracks()) {
      EXPECT_NE(person.transform().find(t.path), nullptr) << t.path;
      keyed += t.rotation.has_value();
    }
    EXPECT_EQ(keyed, static_cast<int>(std::size(kJointNames)));
    const bool loops = std::string(n) != "attack" && std::string(n) != "wake";
    EXPECT_EQ(clip->wrapMode(), loops ? WrapMode::Loop : WrapMode::Once);
  }
  EXPECT_FLOAT_EQ(clips::find("figure_attack")->length(), 1.f);

  Transform* hammer = person.transform().find("Hips/Spine/ShoulderR/ElbowR/HandR/Martillo");
  ASSERT_TRUE(anim.play("figure_attack"));
  world.advance(0.28, 100);
  EXPECT_GT(hammer->position().y, 1.9f);  // raised over the head
  world.advance(0.1, 100);
  EXPECT_LT(hammer->position().y, 0.9f);
  EXPECT_GT(hammer->position().z, 0.5f);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

}  // namespace
