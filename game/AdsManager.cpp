/*
 * Runs ads as a loop: load() fills a format's slot, registerEvents() hooks up its handlers, a Show
 * call presents it, and its closing or failing loads the next. isShowingAd follows the ad's
 * events, not the calls to show(). Requests through ShowAnyAvailableAd, among them those on return
 * to the app, keep to the cooldown; ShowInterstitial and ShowOpenApp do not look at it. Start-up
 * goes in order: onCreate claims Instance, onStart begins a delayed initialisation, and the
 * service's answer starts the loading. Callbacks may outlive the manager, so they test a checked
 * reference first.
 */
#include "game/AdsManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(AdsManager) {
  t.field("interstitialAdUnitId", &AdsManager::interstitialAdUnitId);
  t.field("openAppAdUnitId", &AdsManager::openAppAdUnitId);
  t.field("enableOpenApp", &AdsManager::enableOpenApp);
  t.field("showOpenAppOnResume", &AdsManager::showOpenAppOnResume);
  t.field("minimumBackgroundTime", &AdsManager::minimumBackgroundTime);
  t.field("enableFallbackToInterstitial", &AdsManager::enableFallbackToInterstitial);
  t.field("adCooldownTime", &AdsManager::adCooldownTime);
  t.op("ShowAnyAvailableAd", &AdsManager::ShowAnyAvailableAd);
  t.op("ShowInterstitial", &AdsManager::ShowInterstitial);
}

Ref<AdsManager> AdsManager::Instance;

namespace {
// Empty when a load brings neither an ad nor an error, which the load callback also counts as a
// failure.
std::string errorText(const std::optional<AdError>& e) { return e ? e->message : std::string(); }
}  // namespace

// The cooldown and the time away are both measured on this one clock, so lastAdShownTime and
// pauseTime can be subtracted from it directly.
double AdsManager::now() const { return world().time().realTime(); }

void AdsManager::onCreate() {
  // A later manager destroys its own object and leaves Instance alone, so the first one keeps its
  // loaded ads and its cooldown.
  if (Instance) {
    world().destroy(object());
    return;
  }
  Instance = this;
  // The topmost parent is marked, not just this object: a parent that went with its scene would
  // take the manager along.
  Transform* root = &transform();
  while (root->parent()) root = root->parent();
  root->object().setPersistent();
}

void AdsManager::onStart() {
  // A duplicate turned away in onCreate must not initialise the service a second time.
  if (Instance != this) return;
  startRoutine(SafeInitialize(), "SafeInitialize");
}

void AdsManager::onDestroy() {
  // Either slot may be empty: before its first load, while one is under way, or after one has
  // failed.
  if (interstitialAd) interstitialAd->destroy();
  if (openAppAd) openAppAd->destroy();
}

Routine AdsManager::SafeInitialize() {
  co_await NextFrame();
  co_await Seconds(1);
  auto& ads = world().service<Advertising>();
  ads.initialize([self = Ref<AdsManager>(this), name = ads.name()] {
    if (!self) return;
    log::info("✅ " + name + " inicializado");
    self->LoadInterstitialAd();
    if (self->enableOpenApp) {
      self->LoadOpenAppAd();
      // The safety delay counts from the service's answer, not from the start of the scene.
      self->startRoutine(self->EnableOpenAppAfterDelay(), "EnableOpenAppAfterDelay");
    }
  });
}

Routine AdsManager::EnableOpenAppAfterDelay() {
  co_await Seconds(5);
  // Nothing sets this back to false, so the delay is served once per manager.
  canShowOpenApp = true;
  log::info("🔓 Open App habilitado después del delay de seguridad");
}

void AdsManager::ShowAnyAvailableAd() {
  // With a cooldown of 30 and an ad shown at 100, a request at 112 is refused with 18.0s left; at
  // 130 the difference is no longer below 30 and the request goes on.
  if (now() - lastAdShownTime < adCooldownTime) {
    log::info(fmt::format("⏰ Anuncio en cooldown. Tiempo restante: {:.1f}s", adCooldownTime - (now() - lastAdShownTime)));
    return;
  }
  if (isShowingAd) {
    log::info("⚠️ Ya se está mostrando un anuncio");
    return;
  }
  if (enableOpenApp && canShowOpenApp && openAppAd && openAppAd->canShow()) {
    log::info("🎯 Mostrando Open App (prioridad)");
    ShowOpenApp(true);
  } else if (interstitialAd && interstitialAd->canShow()) {
    log::info("🎯 Open App no disponible, mostrando Intersticial");
    ShowInterstitial();
  } else {
    log::info("⚠️ Ningún anuncio está disponible en este momento");
    // A failed load is not retried by itself, so a request that finds nothing ready starts fresh
    // loads for the next one.
    LoadInterstitialAd();
    if (enableOpenApp) LoadOpenAppAd();
  }
}

void AdsManager::ShowOpenApp(bool allowFallback) {
  const bool fallback = allowFallback && enableFallbackToInterstitial;
  if (!enableOpenApp) {
    log::info("⚠️ Open App está deshabilitado");
    if (fallback) {
      log::info("🔄 Open App deshabilitado, mostrando Intersticial como alternativa...");
      ShowInterstitial();
    }
    return;
  }
  if (!canShowOpenApp) {
    log::info("⚠️ Open App aún no habilitado (período de seguridad)");
    if (fallback) {
      log::info("🔄 Open App no disponible, mostrando Intersticial como alternativa...");
      ShowInterstitial();
    }
    return;
  }
  if (isShowingAd) {
    log::info("⚠️ Ya se está mostrando un anuncio");
    return;
  }
  if (openAppAd && openAppAd->canShow()) {
    log::info("📱 Mostrando Open App");
    // Kept for onFailedToShow, which is not told what the caller allowed. It is set before show()
    // because a provider may report the failure inside that call, as HouseAds does.
    isAttemptingOpenApp = allowFallback;
    openAppAd->show();
    return;
  }
  log::info("⚠️ Open App no está listo");
  if (fallback) {
    log::info("🔄 Open App no está listo, mostrando Intersticial como fallback...");
    ShowInterstitialAsFallback();
  } else {
    log::info("🔄 Cargando Open App...");
    LoadOpenAppAd();
  }
}

void AdsManager::ShowInterstitial() {
  if (isShowingAd) {
    log::info("⚠️ Ya se está mostrando un anuncio");
    return;
  }
  if (interstitialAd && interstitialAd->canShow()) {
    log::info("📺 Mostrando Intersticial");
    interstitialAd->show();
  } else {
    log::info("⚠️ Intersticial no está listo, cargando...");
    LoadInterstitialAd();
  }
}

// Does not test isShowingAd itself: ShowOpenApp has already done so, and onFailedToShow has just
// cleared it.
void AdsManager::ShowInterstitialAsFallback() {
  if (interstitialAd && interstitialAd->canShow()) {
    log::info("📺 Mostrando Intersticial (fallback)");
    interstitialAd->show();
  } else {
    log::info("⚠️ Intersticial tampoco está disponible como fallback");
    LoadInterstitialAd();
  }
}

namespace {
// How the log names each format.
struct FormatWords {
  const char* name;
  const char* shownMark;
};
// The pointers are to string literals, so callbacks can keep a copy of the struct long after the
// call that made it.
FormatWords wordsFor(AdFormat f) {
  return f == AdFormat::Interstitial ? FormatWords{"Intersticial", "📺"} : FormatWords{"Open App", "📱"};
}
}  // namespace

// Returns the slot itself, not a copy, so that load() can empty and refill it. Whatever is not
// Interstitial uses the app-open slot.
std::shared_ptr<LoadedAd>& AdsManager::held(AdFormat format) {
  return format == AdFormat::Interstitial ? interstitialAd : openAppAd;
}

void AdsManager::LoadInterstitialAd() { load(AdFormat::Interstitial, interstitialAdUnitId); }

void AdsManager::LoadOpenAppAd() {
  // Tested here as well as by callers, because the close and failure events reload without asking
  // whether the format is still enabled.
  if (enableOpenApp) load(AdFormat::AppOpen, openAppAdUnitId);
}

void AdsManager::load(AdFormat format, const std::string& adUnit) {
  const FormatWords words = wordsFor(format);
  // The old ad is released before the new one is requested, so the slot is empty and the format
  // not ready until the answer comes, and stays so if the load fails.
  if (std::shared_ptr<LoadedAd>& ad = held(format)) {
    ad->destroy();
    ad.reset();
  }
  log::info(fmt::format("🔄 Cargando {}...", words.name));
  world().service<Advertising>().load(
      format, adUnit, [self = Ref<AdsManager>(this), format, words](std::shared_ptr<LoadedAd> ad, std::optional<AdError> error) {
        if (!self) {
          // The manager went while the load was under way, so no slot is left to own this ad and
          // it is released here.
          if (ad) ad->destroy();
          return;
        }
        if (!ad || error) {
          log::error(fmt::format("❌ Error cargando {}: {}", words.name, errorText(error)));
          return;
        }
        log::info(fmt::format("✅ {} cargado correctamente", words.name));
        // A second load may have finished first: the last one to arrive is kept.
        std::shared_ptr<LoadedAd>& slot = self->held(format);
        if (slot) slot->destroy();
        slot = std::move(ad);
        // Must follow the filling of the slot, since registerEvents takes the ad from there.
        self->registerEvents(format);
      });
}

void AdsManager::registerEvents(AdFormat format) {
  const Ref<AdsManager> self(this);
  const FormatWords words = wordsFor(format);
  LoadedAd& ad = *held(format);
  ad.onShown = [self, words] {
    if (!self) return;
    log::info(fmt::format("{} {} mostrado", words.shownMark, words.name));
    self->isShowingAd = true;
    // The cooldown runs from the showing, not the closing: with 30 seconds set, an ad shown at 100
    // and closed at 120 leaves 10 to wait.
    self->lastAdShownTime = self->now();
  };
  ad.onClosed = [self, format, words] {
    if (!self) return;
    log::info(fmt::format("❌ {} cerrado", words.name));
    self->isShowingAd = false;
    self->isAttemptingOpenApp = false;
    format == AdFormat::Interstitial ? self->LoadInterstitialAd() : self->LoadOpenAppAd();
  };
  ad.onFailedToShow = [self, format, words](const AdError& e) {
    if (!self) return;
    log::error(fmt::format("❌ Error mostrando {}: {}", words.name, e.message));
    // Cleared before the fallback below, whose own onShown sets it again; clearing it afterwards
    // would hide that an interstitial is up.
    self->isShowingAd = false;
    if (format == AdFormat::Interstitial) {
      self->isAttemptingOpenApp = false;
      self->LoadInterstitialAd();
      return;
    }
    // True just when the ShowOpenApp call behind this ad allowed a fallback; the setting is read
    // again because it may have changed since.
    if (self->isAttemptingOpenApp && self->enableFallbackToInterstitial) {
      log::info("🔄 Open App falló, intentando mostrar Intersticial como fallback...");
      self->isAttemptingOpenApp = false;
      self->ShowInterstitialAsFallback();
    } else {
      self->isAttemptingOpenApp = false;
    }
    self->LoadOpenAppAd();
  };
}

bool AdsManager::IsOpenAppReady() const {
  return enableOpenApp && canShowOpenApp && openAppAd && openAppAd->canShow();
}

bool AdsManager::IsReady() const { return interstitialAd && interstitialAd->canShow(); }

void AdsManager::SetShowOpenAppOnResume(bool enable) {
  showOpenAppOnResume = enable;
  log::info(std::string("🔧 Open App al regresar: ") + (enable ? "habilitado" : "deshabilitado"));
}

void AdsManager::SetMinimumBackgroundTime(float seconds) {
  // A negative value becomes 0, and then a return after any time away is long enough.
  minimumBackgroundTime = std::max(0.f, seconds);
  log::info(fmt::format("🔧 Tiempo mínimo en segundo plano configurado a: {}s", minimumBackgroundTime));
}

void AdsManager::SetAdCooldownTime(float seconds) {
  adCooldownTime = std::max(0.f, seconds);
  log::info(fmt::format("🔧 Cooldown entre anuncios configurado a: {}s", adCooldownTime));
}

float AdsManager::GetRemainingCooldownTime() const {
  // Never negative: 45 seconds after an ad with a cooldown of 30, the difference of -15 is given
  // as 0, which CanShowAd accepts.
  return std::max(0.f, static_cast<float>(adCooldownTime - (now() - lastAdShownTime)));
}

// Reached by a pause and by a loss of focus; when both come, the later one sets the start of the
// count.
void AdsManager::wentToBackground() {
  wasAppPaused = true;
  pauseTime = now();
}

void AdsManager::onAppPause(bool paused) {
  if (Instance != this) return;
  if (paused) {
    log::info("⏸️ Aplicación pausada");
    wentToBackground();
  } else {
    log::info("▶️ Aplicación reanudada");
    HandleApplicationResume();
  }
}

void AdsManager::onAppFocus(bool focused) {
  if (Instance != this) return;
  if (!focused) {
    log::info("👁️ Aplicación perdió el foco");
    wentToBackground();
  } else {
    log::info("👁️ Aplicación recuperó el foco");
    HandleApplicationResume();
  }
}

void AdsManager::HandleApplicationResume() {
  // Resuming and regaining focus both lead here. The first to arrive clears the flag at the end,
  // so the second does not ask for another ad.
  if (!wasAppPaused) return;
  const double away = now() - pauseTime;
  log::info(fmt::format("⏰ Tiempo en segundo plano: {:.1f} segundos", away));
  // With a minimum of 2, an absence of 1.5 seconds shows nothing and one of exactly 2 qualifies.
  if (away >= minimumBackgroundTime) {
    if (showOpenAppOnResume && enableOpenApp) {
      log::info("🎯 Intentando mostrar Open App al regresar");
      ShowOpenAppOnResume();
    }
  } else {
    log::info(fmt::format("⚠️ No se muestra Open App - tiempo insuficiente en segundo plano ({:.1f}s < {}s)", away,
                          minimumBackgroundTime));
  }
  wasAppPaused = false;
}

void AdsManager::ShowOpenAppOnResume() {
  if (isShowingAd) log::info("⚠️ Ya hay un anuncio en pantalla, no se muestra Open App");
  else ShowAnyAvailableAd();
}
