#include "engine/core/gradient.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
void expectColor(const Color& c, const Color& want) {
  EXPECT_NEAR(c.r, want.r, 1e-5f);
  EXPECT_NEAR(c.g, want.g, 1e-5f);
  EXPECT_NEAR(c.b, want.b, 1e-5f);
  EXPECT_NEAR(c.a, want.a, 1e-5f);
}
}  // namespace

TEST(Gradient, BlendsBetweenKeys) {
  // The green key is given last although its time is in the middle, so the result must not depend
  // on the order of the keys passed in.
  Gradient g({{Color{1, 0, 0}, 0.f}, {Color{0, 0, 1}, 1.f}, {Color{0, 1, 0}, 0.5f}},
             {{1.f, 0.f}, {0.f, 1.f}});
  expectColor(g.evaluate(0), {1, 0, 0, 1});
  // Colour is halfway from red to green, since the next colour key is at 0.5, while alpha runs
  // over the whole 0..1 and has only dropped to 0.75.
  expectColor(g.evaluate(0.25f), {0.5f, 0.5f, 0, 0.75f});
  expectColor(g.evaluate(0.5f), {0, 1, 0, 0.5f});
  expectColor(g.evaluate(1), {0, 0, 1, 0});
  expectColor(g.evaluate(3), {0, 0, 1, 0});  // t is clamped
}

TEST(Gradient, HoldsEndKeysAndDefaults) {
  // Without alpha keys the gradient is opaque.
  Gradient g({{Color{0.2f, 0.2f, 0.2f}, 0.3f}, {Color{0.8f, 0.8f, 0.8f}, 0.7f}}, {});
  expectColor(g.evaluate(0.1f), {0.2f, 0.2f, 0.2f, 1});
  expectColor(g.evaluate(0.9f), {0.8f, 0.8f, 0.8f, 1});
  expectColor(Gradient{}.evaluate(0.5f), {1, 1, 1, 1});
}

TEST(Gradient, FixedModeSteps) {
  Gradient g({{Color{1, 0, 0}, 0.2f}, {Color{0, 1, 0}, 0.6f}, {Color{0, 0, 1}, 1.f}}, {{1.f, 0.f}},
             Gradient::Mode::Fixed);
  expectColor(g.evaluate(0.1f), {1, 0, 0, 1});
  expectColor(g.evaluate(0.2f), {1, 0, 0, 1});
  // Fixed mode takes the first key at or after t: 0.2 still gives the key at 0.2, and 0.21 already
  // gives the one at 0.6.
  expectColor(g.evaluate(0.21f), {0, 1, 0, 1});
  expectColor(g.evaluate(0.6f), {0, 1, 0, 1});
  expectColor(g.evaluate(0.61f), {0, 0, 1, 1});
}

namespace {
struct Bar : Component {
  Gradient fill;
};
ENG_COMPONENT(Bar) { t.field("fill", &Bar::fill); }
ENG_REGISTER_HERE(Bar);
}  // namespace

TEST(Gradient, ReadFromASceneField) {
  World world;
  std::string error;
  auto doc = parseSceneText(R"({"objects": [
      {"name": "A", "components": [{"type": "Bar", "fill": {"mode": "fixed",
          "colorKeys": [{"time": 0, "color": "#FF0000"}, {"time": 1, "color": [0, 1, 0]}],
          "alphaKeys": [{"time": 0, "alpha": 0.5}]}}]},
      {"name": "B", "components": [{"type": "Bar", "fill": {"colorKeys": [{"time": 0, "color": "red"}]}}]}]})",
                             "bar.json", error);
  ASSERT_TRUE(doc) << error;
  auto report = buildScene(world, doc);
  ASSERT_EQ(report.errors.size(), 1u);
  // A colour name is not accepted, and the error gives the index of the offending key.
  EXPECT_NE(report.errors[0].find("colorKeys item 0"), std::string::npos) << report.errors[0];
  const Gradient& g = world.find("A")->getComponent<Bar>()->fill;
  EXPECT_EQ(g.mode, Gradient::Mode::Fixed);
  // Fixed mode picks the later key, green, and the lone alpha key applies at every time.
  expectColor(g.evaluate(0.5f), {0, 1, 0, 0.5f});
}
