/*
 * Checks when the ad manager loads, shows, refuses and replaces ads, using a scripted provider
 * that records each request and fails on demand. The fixture installs the provider before a
 * manager exists; start then creates the manager and runs past its one-second initialisation. From
 * there tests move world time for the safety delay and cooldown, or real time for a stay in the
 * background, and read the outcome from the provider's lists and the captured log.
 */
#include "game/AdsManager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/scripted_ads.h"

using namespace eng;

namespace {

// A manager on the scripted provider, initialised: one frame and one second after its start.
struct Ads : ::testing::Test {
  World world;
  // Initialised through install, so it needs world declared above it. The world's service owns the
  // provider; this is only a reference to it.
  ScriptedAds& provider = install();
  LogCapture log;
  AdsManager* ads = nullptr;

  ScriptedAds& install() {
    auto p = std::make_unique<ScriptedAds>();
    // Taken before the move, which hands over ownership but leaves the object where it is, so the
    // reference still holds.
    ScriptedAds& ref = *p;
    world.service<Advertising>().install(std::move(p));
    return ref;
  }
  void start() {
    ads = &world.createObject("AdsManager").addComponent<AdsManager>();
    world.advance(1.1);
  }
  // One second more than the 30 s cooldown.
  void pastSafetyAndCooldown() { world.advance(31); }
  // Counts attempts: a show that the provider was told to fail is in the list as well.
  int shows(AdFormat f) const { return static_cast<int>(std::count(provider.shows.begin(), provider.shows.end(), f)); }
};

}  // namespace

TEST_F(Ads, InitialisesOnceAfterASecondAndLoadsOneOfEachFormat) {
  ads = &world.createObject("AdsManager").addComponent<AdsManager>();
  // 0.9 s and then 1.1 s lie on either side of the one-second delay.
  world.advance(0.9);
  EXPECT_EQ(provider.initializations, 0);
  world.advance(0.2);
  EXPECT_EQ(provider.initializations, 1);
  EXPECT_TRUE(log.contains("✅ ScriptedAds inicializado"));
  ASSERT_EQ(provider.loads.size(), 2u);
  EXPECT_EQ(provider.loads[0].adUnit, ads->interstitialAdUnitId);
  EXPECT_EQ(provider.loads[1].adUnit, ads->openAppAdUnitId);
  EXPECT_TRUE(ads->object().persistent());

  // A second manager (the intro entered again) removes itself; the first keeps serving.
  SceneObject& second = world.createObject("AdsManager2");
  second.addComponent<AdsManager>();
  world.step(1 / 60.0);
  EXPECT_EQ(world.find("AdsManager2"), nullptr);
  EXPECT_EQ(AdsManager::Instance.get(), ads);
}

TEST_F(Ads, CooldownFromTheStartOnlyHoldsTheGeneralRequest) {
  start();
  ads->ShowAnyAvailableAd();
  // The cooldown of 30 s counts from the start, and 1.1 s have passed: 30 - 1.1 = 28.9. The direct
  // interstitial request below goes through all the same.
  EXPECT_TRUE(log.contains("⏰ Anuncio en cooldown. Tiempo restante: 28.9s"));
  EXPECT_TRUE(provider.shows.empty());
  ads->ShowInterstitial();
  EXPECT_EQ(shows(AdFormat::Interstitial), 1);
  EXPECT_TRUE(ads->IsShowing());
  provider.closeShowing();
  EXPECT_FALSE(ads->IsShowing());
  EXPECT_EQ(provider.loads.back().format, AdFormat::Interstitial) << "a closed ad is replaced at once";
}

TEST_F(Ads, TheSafetyDelayFallsBackAndTheCooldownRunsFromTheShowing) {
  start();
  ads->ShowOpenApp();  // inside the safety period: falls back to the interstitial
  EXPECT_TRUE(log.contains("⚠️ Open App aún no habilitado (período de seguridad)"));
  EXPECT_EQ(shows(AdFormat::Interstitial), 1);
  EXPECT_EQ(shows(AdFormat::AppOpen), 0);
  world.advance(10);
  provider.closeShowing();
  ads->ShowAnyAvailableAd();
  // The ad went up 10 s ago and closed just now. 30 - 10 = 20 shows that the count runs from the
  // showing; counted from the closing it would still be 30.
  EXPECT_TRUE(log.contains("⏰ Anuncio en cooldown. Tiempo restante: 20.0s"));

  world.advance(25);
  ads->ShowInterstitial();
  // The 30 s run out while the ad is still up, so the general request is granted as soon as it
  // closes.
  world.advance(40);  // this one stays up longer than the cooldown
  provider.closeShowing();
  ads->ShowAnyAvailableAd();
  EXPECT_TRUE(log.contains("🎯 Mostrando Open App (prioridad)"));
  EXPECT_EQ(shows(AdFormat::AppOpen), 1);
}

TEST_F(Ads, WithoutTheFallbackTheSafetyPeriodShowsNothing) {
  start();
  ads->enableFallbackToInterstitial = false;
  ads->ShowOpenApp();
  EXPECT_EQ(shows(AdFormat::Interstitial), 0);
  EXPECT_EQ(shows(AdFormat::AppOpen), 0);
}

TEST_F(Ads, PriorityAndFallbackWhenAShowFails) {
  start();
  pastSafetyAndCooldown();
  EXPECT_TRUE(ads->IsOpenAppReady());
  provider.failShows = true;
  ads->ShowAnyAvailableAd();
  EXPECT_TRUE(log.contains("🎯 Mostrando Open App (prioridad)"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "❌ Error mostrando Open App: scripted show failure"));
  EXPECT_TRUE(log.contains("🔄 Open App falló, intentando mostrar Intersticial como fallback..."));
  EXPECT_EQ(shows(AdFormat::AppOpen), 1);
  // The fallback is attempted once and fails too, since failShows applies to both formats.
  EXPECT_EQ(shows(AdFormat::Interstitial), 1);

  // Without fallback the failure only reloads.
  log.clear();
  // The log had to be cleared first, or the fallback message from above would break the check
  // below. Shows work again for one round, then fail with fallback turned off.
  provider.failShows = false;
  ads->ShowOpenApp(false);
  provider.closeShowing();
  provider.failShows = true;
  world.advance(31);
  ads->ShowOpenApp(false);
  EXPECT_FALSE(log.contains("intentando mostrar Intersticial"));
  EXPECT_EQ(provider.loads.back().format, AdFormat::AppOpen);
}

TEST_F(Ads, FailedLoadsWaitForTheNextRequest) {
  // Set before start, because the first loads are requested during it.
  provider.failLoads = true;
  start();
  EXPECT_EQ(log.count("❌ Error cargando Intersticial: scripted load failure"), 1);
  const size_t loads = provider.loads.size();
  world.advance(60);
  EXPECT_EQ(provider.loads.size(), loads) << "no retry on its own";

  ads->ShowOpenApp(false);  // past the safety delay, nothing loaded, no fallback
  EXPECT_TRUE(log.contains("⚠️ Open App no está listo"));
  EXPECT_EQ(log.count("🔄 Cargando Open App..."), 3) << "once at start, then its own line and the load's";
  EXPECT_EQ(provider.loads.size(), loads + 1);

  ads->ShowAnyAvailableAd();
  EXPECT_TRUE(log.contains("⚠️ Ningún anuncio está disponible en este momento"));
  // One load came from the Open App request above; the general request finds nothing ready and
  // asks for both formats, which makes three.
  EXPECT_EQ(provider.loads.size(), loads + 3);
  EXPECT_TRUE(provider.shows.empty());
}

TEST_F(Ads, AReturnFromTheBackgroundOffersAnAdOnlyAfterTheMinimumTime) {
  start();
  pastSafetyAndCooldown();
  world.notifyAppPause(true);
  world.notifyAppFocus(false);
  // Time in the background is real time: the world is not stepped here, yet the manager measures
  // the full second.
  world.passRealTime(1);
  world.notifyAppPause(false);
  world.notifyAppFocus(true);  // the second notification finds nothing to do
  EXPECT_TRUE(log.contains("⚠️ No se muestra Open App - tiempo insuficiente en segundo plano (1.0s < 2s)"));
  EXPECT_EQ(log.count("⏰ Tiempo en segundo plano"), 1);
  EXPECT_TRUE(provider.shows.empty());

  // Focus alone is enough this time, without a pause notification, and 3 s exceed the 2 s minimum.
  world.notifyAppFocus(false);
  world.passRealTime(3);
  world.notifyAppFocus(true);
  EXPECT_TRUE(log.contains("🎯 Intentando mostrar Open App al regresar"));
  EXPECT_EQ(shows(AdFormat::AppOpen), 1);
}

TEST_F(Ads, SettersRaiseNegativeTimesToZero) {
  start();
  ads->SetAdCooldownTime(-5);
  ads->SetMinimumBackgroundTime(-1);
  EXPECT_EQ(ads->adCooldownTime, 0);
  EXPECT_EQ(ads->minimumBackgroundTime, 0);
  EXPECT_TRUE(log.contains("🔧 Cooldown entre anuncios configurado a: 0s"));
  // Only 1.1 s after the start the usual 30 s would still refuse; a cooldown of zero allows an ad
  // at once.
  EXPECT_TRUE(ads->CanShowAd());
}
