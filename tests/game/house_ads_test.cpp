#include "game/HouseAds.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/core/world.h"
#include "game/AdsManager.h"
#include "game/HouseAdCard.h"

using namespace eng;

namespace {

struct HouseAdsTest : ::testing::Test {
  World world;
  HouseAdCard* card = nullptr;
  SceneObject* panel = nullptr;

  void withCard() {
    SceneObject& o = world.createObject("HouseAd");
    panel = &world.createObject("Panel");
    panel->transform().setParent(&o.transform());
    card = &o.addComponent<HouseAdCard>();
    card->panel = panel;
    card->cards = {{"THE NIGHT SHIFT", "a hint"}, {"ASYLUM", "the credits"}};
  }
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
