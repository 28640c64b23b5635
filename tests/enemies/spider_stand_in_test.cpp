// ARACHNOPHOBIA: the spider's body is hidden and a stand-in drawn on its joint, at once and both ways.
#include <gtest/gtest.h>

#include "enemies/SpiderFigure.h"
#include "enemies/SpiderStandIn.h"
#include "engine/core/world.h"
#include "engine/render/components/mesh_renderer.h"
#include "game/PlayerOptions.h"
#include "ui/settings_file.h"

using namespace eng;

namespace {

struct Drawn {
  int body = 0, standIn = 0;
};

// What of the spider is drawn: its own parts, and the stand-in's.
Drawn drawn(SceneObject& spider) {
  Drawn d;
  // The flag is passed by value, so it holds for everything below a node named StandIn while that
  // node's siblings still count as body.
  std::function<void(Transform&, bool)> walk = [&](Transform& t, bool inStandIn) {
    inStandIn |= t.object().name() == "StandIn";
    // A renderer counts only if it is enabled and its object is active in the hierarchy, so hiding
    // by either means brings the count to zero.
    if (auto* r = t.object().getComponent<MeshRenderer>(); r && r->enabled() && t.object().activeInHierarchy())
      ++(inStandIn ? d.standIn : d.body);
    for (Transform* c : t.children()) walk(*c, inStandIn);
  };
  walk(spider.transform(), false);
  return d;
}

TEST(SpiderStandIn, TheSettingSwapsWhatIsDrawnAtOnceAndTheStandInRidesTheBody) {
  // Declared before the world, so the settings outlive every object that might read them.
  test::SettingsFile file(R"({"Arachnophobia": 1})");
  World world;
  SceneObject& spider = world.createObject("Spider");
  spider.addComponent<SpiderFigure>();
  auto& standIn = spider.addComponent<SpiderStandIn>();
  world.step(1 / 60.f);
  ASSERT_TRUE(standIn.standingIn());
  Drawn d = drawn(spider);
  EXPECT_EQ(d.body, 0) << "no leg, fang or eye of the spider is drawn";
  EXPECT_GT(d.standIn, 0);
  ASSERT_TRUE(spider.transform().find("Body/StandIn")) << "it rears and leaps with the body's joint";

  options::write(options::kArachnophobia, false);
  // No frame is stepped between this call and the count, so the swap has to happen inside the call
  // itself.
  standIn.ComfortChanged();
  d = drawn(spider);
  EXPECT_EQ(d.standIn, 0);
  EXPECT_GT(d.body, 20) << "the whole spider is back";
}

TEST(SpiderStandIn, OffByDefaultNothingIsBuilt) {
  test::SettingsFile file;
  World world;
  SceneObject& spider = world.createObject("Spider");
  spider.addComponent<SpiderFigure>();
  spider.addComponent<SpiderStandIn>();
  world.step(1 / 60.f);
  // Stricter than counting renderers: the joint must not exist at all, not merely be hidden.
  EXPECT_FALSE(spider.transform().find("Body/StandIn"));
}

}  // namespace
