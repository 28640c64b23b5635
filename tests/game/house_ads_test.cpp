/*
 * Runs an AdsManager on the HouseAds provider in a hand-built World and checks what a shown card
 * holds back, when a card is refused and what happens with no card at all. Tests that need a card
 * call withCard() before manager(), because manager() lets the first load run and a load without a
 * card fails. The last test instead builds the Intro scene and checks the layout and opacity of
 * the card it finds there.
 */
#include "game/HouseAds.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scenes.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "game/AdsManager.h"
#include "game/HouseAdCard.h"

using namespace eng;

namespace {

struct HouseAdsTest : ::testing::Test {
  World world;
  HouseAdCard* card = nullptr;
  SceneObject* panel = nullptr;

  // The panel is an object of its own below the card's, so hiding it leaves the object that
  // carries the component active.
  void withCard() {
    SceneObject& o = world.createObject("HouseAd");
    panel = &world.createObject("Panel");
    panel->transform().setParent(&o.transform());
    card = &o.addComponent<HouseAdCard>();
    card->panel = panel;
    card->cards = {{"THE NIGHT SHIFT", "a hint"}, {"ASYLUM", "the credits"}};
  }
  // The provider goes in before the AdsManager is created, and 1.1 s then pass so that start-up
  // and the first load are over when a test asks for an ad.
  AdsManager& manager() {
    world.service<Advertising>().install(std::make_unique<HouseAds>(world));
    auto& m = world.createObject("AdsManager").addComponent<AdsManager>();
    world.advance(1.1);
    return m;
  }
};

}  // namespace

TEST_F(HouseAdsTest, ACardHoldsGameTimeAndSoundUntilThePlayerClosesIt) {
  withCard();
  AdsManager& ads = manager();
  EXPECT_FALSE(panel->activeSelf()) << "hidden until an ad is shown";
  ASSERT_TRUE(ads.IsReady());

  ads.ShowInterstitial();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(ads.IsShowing());
  EXPECT_TRUE(world.service<AudioService>().held());
  const double gameTime = world.time().time(), realTime = world.time().realTime();
  world.advance(3);
  EXPECT_EQ(world.time().time(), gameTime) << "no game time passes under the card";
  EXPECT_GT(world.time().realTime(), realTime + 2.9);
  EXPECT_EQ(world.time().timeScale(), 1) << "the time scale is left alone";

  card->Close();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(ads.IsShowing());
  EXPECT_FALSE(world.service<AudioService>().held());
  world.advance(1);
  EXPECT_NEAR(world.time().time(), gameTime + 1, 0.02);
  EXPECT_TRUE(ads.IsReady()) << "the next card is loaded as soon as one closes";
}

TEST_F(HouseAdsTest, WithoutACardEveryLoadFailsAndTheGamePlaysOn) {
  AdsManager& ads = manager();
  EXPECT_FALSE(ads.IsAnyAdReady());
  ads.ShowInterstitial();
  EXPECT_FALSE(ads.IsShowing());
  EXPECT_FALSE(world.gameClockHeld());
}

TEST_F(HouseAdsTest, NoCardInterruptsACloseUpOrAPuzzleCameraAndTheAdWaitsForTheNextChance) {
  withCard();
  AdsManager& ads = manager();
  auto& advertising = world.service<Advertising>();
  // Only the addresses count: each int stands for one owner of a quiet period. After the four
  // calls below a plain counter would read 1 + 1 - 1 - 1 = 0 and let the ad through; kept by
  // owner, the close-up's hold is still there.
  int closeUp = 0, puzzleCamera = 0;
  advertising.holdQuiet(&closeUp, true);
  advertising.holdQuiet(&puzzleCamera, true);
  advertising.holdQuiet(&puzzleCamera, false);
  advertising.holdQuiet(&puzzleCamera, false);  // ended twice: the close-up still holds
  ads.ShowInterstitial();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(world.gameClockHeld());

  advertising.holdQuiet(&closeUp, false);
  ASSERT_TRUE(ads.IsAnyAdReady()) << "a refused show leaves an ad ready";
  ads.ShowInterstitial();
  EXPECT_TRUE(panel->activeSelf());
}

TEST(HouseAdCard, TheShippedCardCoversTheWholeScreenAndNothingShowsThrough) {
  World world;
  LogCapture quiet;
  world.service<UiService>();
  std::string error;
  auto doc = parseSceneFile(Scenes::pathOf("Intro"), error);
  ASSERT_TRUE(doc) << error;
  ASSERT_TRUE(buildScene(world, doc, false).ok());
  HouseAdCard* card = HouseAdCard::find(world);
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->panel);
  const Image* face = card->panel->getComponent<Image>();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->color.a, 1) << "the menus under it must not show through";
  const RectTransform* rect = card->panel->getComponent<RectTransform>();
  ASSERT_NE(rect, nullptr);
  // Anchors in opposite corners with no size delta make the panel exactly as large as its parent
  // at any resolution; a negative delta would leave a border open.
  EXPECT_EQ(rect->anchorMin, Vec2(0, 0));
  EXPECT_EQ(rect->anchorMax, Vec2(1, 1));
  EXPECT_EQ(rect->sizeDelta, Vec2(0, 0));
}
