#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/platform/advertising.h"

// The one way the game shows ads: a single manager made in the intro that survives every scene
// change, keeps one interstitial and one app-open ad loaded, and shows them with a priority, a
// fallback, a cooldown and a safety delay. Its Spanish log lines tell every decision.
class AdsManager : public eng::Component {
 public:
  // The live manager; empty when there is none (callers skip their request then). A checked
  // reference, so that a manager destroyed with its world leaves nothing dangling.
  static eng::Ref<AdsManager> Instance;

  // Tunable. The unit identifiers are settings of the release: these are the house units.
  std::string interstitialAdUnitId = "house-interstitial";
  std::string openAppAdUnitId = "house-app-open";
  bool enableOpenApp = true;
  bool showOpenAppOnResume = true;
  float minimumBackgroundTime = 2;
  bool enableFallbackToInterstitial = true;
  float adCooldownTime = 30;

  void ShowAnyAvailableAd();
  void ShowInterstitial();
  void ShowOpenApp() { ShowOpenApp(true); }
  void ShowOpenApp(bool allowFallback);
  bool IsOpenAppReady() const;
  bool IsReady() const;
  bool IsAnyAdReady() const { return IsOpenAppReady() || IsReady(); }
  bool IsShowing() const { return isShowingAd; }
  void SetShowOpenAppOnResume(bool enable);
  void SetMinimumBackgroundTime(float seconds);
  void SetAdCooldownTime(float seconds);
  float GetRemainingCooldownTime() const;
  bool CanShowAd() const { return GetRemainingCooldownTime() <= 0 && !isShowingAd; }

 protected:
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  void onAppPause(bool paused) override;
  void onAppFocus(bool focused) override;

 private:
  eng::Routine SafeInitialize();
  eng::Routine EnableOpenAppAfterDelay();
  void HandleApplicationResume();
  void ShowOpenAppOnResume();
  void LoadInterstitialAd();
  void LoadOpenAppAd();
  // Both formats load and answer their events alike; only their words and follow-ups differ.
  void load(eng::AdFormat format, const std::string& adUnit);
  void registerEvents(eng::AdFormat format);
  std::shared_ptr<eng::LoadedAd>& held(eng::AdFormat format);
  void ShowInterstitialAsFallback();
  void wentToBackground();
  double now() const;

  std::shared_ptr<eng::LoadedAd> interstitialAd;
  std::shared_ptr<eng::LoadedAd> openAppAd;
  bool isShowingAd = false;
  bool canShowOpenApp = false;
  bool isAttemptingOpenApp = false;
  bool wasAppPaused = false;
  double pauseTime = 0;
  double lastAdShownTime = 0;
};
