// LEFT-HANDED: the HUD's listed elements change sides and the look takes the left half, at once
// and back again exactly.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/rect_transform.h"
#include "game/PlayerControls.h"
#include "game/PlayerOptions.h"
#include "tests/ui/settings_file.h"
#include "ui/hud/Handedness.h"

using namespace eng;

namespace {

// Gives the scene text a registered component that is a PlayerLook. The test later finds it by
// that base type.
struct Eye : PlayerLook {};
ENG_COMPONENT(Eye) {}
ENG_REGISTER_HERE(Eye);

// The two elements differ on purpose: Stick stretches over the left half, while Items hangs on a
// corner with a pivot, an offset and a size.
const char* kScene = R"({"objects": [
  {"name": "Player", "components": [{"type": "Eye"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "Handedness", "mirrored": ["HUD/Stick", "HUD/Items"]}],
   "children": [
    {"name": "Stick", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1]}]},
    {"name": "Items", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
       "pivot": [0.8, 0.5], "anchoredPosition": [-100, -90], "sizeDelta": [150, 110]}]}]}
]})";

TEST(Handedness, LeftHandedMirrorsTheListedElementsAndTheLookAndBackAgain) {
  // The option is on before the scene is built, so the HUD must come up mirrored without being
  // told of a change.
  test::SettingsFile file(R"({"LeftHanded": 1})");
  World world;
  world.service<Input>();
  std::string error;
  auto doc = parseSceneText(kScene, "hands.json", error);
  ASSERT_TRUE(doc) << error;
  ASSERT_TRUE(buildScene(world, doc).ok());
  world.step(1 / 60.f);
  auto rect = [&](const char* name) -> RectTransform& { return *world.find(name)->getComponent<RectTransform>(); };
  PlayerLook& look = *world.find("Player")->getComponent<PlayerLook>();
  EXPECT_TRUE(look.lookOnLeft);
  // Mirroring swaps the two edges: the new left is 1 - 0.5 = 0.5 and the new right is 1 - 0 = 1.
  EXPECT_EQ(rect("Stick").anchorMin, Vec2(0.5f, 0));
  EXPECT_EQ(rect("Stick").anchorMax, Vec2(1, 1));
  EXPECT_EQ(rect("Items").anchorMin.x, 0);
  // 1 - 0.8 is not exact in floating point, so the pivot is compared with a tolerance.
  EXPECT_NEAR(rect("Items").pivot.x, 0.2f, 1e-6);
  // Only x changes sign; the height stays as it was.
  EXPECT_EQ(rect("Items").anchoredPosition, Vec2(100, -90));

  options::write(options::kLeftHanded, false);
  auto& hands = *world.find("HUD")->getComponent<Handedness>();
  // Called by hand because this scene has no options panel to pass the change on. If each call
  // flipped the elements, the second would put Stick back on the right.
  hands.ComfortChanged();
  hands.ComfortChanged();  // told twice, mirrored once
  EXPECT_FALSE(look.lookOnLeft);
  EXPECT_EQ(rect("Stick").anchorMin, Vec2(0, 0));
  EXPECT_EQ(rect("Items").anchorMin.x, 1);
  EXPECT_NEAR(rect("Items").pivot.x, 0.8f, 1e-6);
  EXPECT_EQ(rect("Items").anchoredPosition, Vec2(-100, -90));
}

}  // namespace
