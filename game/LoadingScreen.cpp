#include "game/LoadingScreen.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/over.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/scene/scenes.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/text.h"
#include "engine/core/texts.h"
#include "game/FailureScreen.h"
#include "game/ManagerIntro.h"

using namespace eng;

ENG_COMPONENT(LoadingScreen) {
  t.field("loadingBar", &LoadingScreen::loadingBar);
  t.field("loadingMehs", &LoadingScreen::loadingMehs);
  t.field("loadingPanel", &LoadingScreen::loadingPanel);
  t.field("minimumLoadTime", &LoadingScreen::minimumLoadTime);
  t.field("fillSpeed", &LoadingScreen::fillSpeed);
  t.field("useShimmerEffect", &LoadingScreen::useShimmerEffect);
  t.field("shimmerOverlay", &LoadingScreen::shimmerOverlay);
  t.field("usePulseEffect", &LoadingScreen::usePulseEffect);
  t.field("useColorTransition", &LoadingScreen::useColorTransition);
  t.field("loadingColorGradient", &LoadingScreen::loadingColorGradient);
  t.field("movingElement", &LoadingScreen::movingElement);
  t.field("movingElementSpeed", &LoadingScreen::movingElementSpeed);
  t.field("managerIntro", &LoadingScreen::managerIntro);
  t.op("ChargueLevel", &LoadingScreen::ChargueLevel);
  t.op("StartLoading", &LoadingScreen::StartLoading);
}

namespace {
// While activation is held back a load stops at this progress, which means fully loaded.
constexpr float kLoadedProgress = 0.9f;

bool hasKeys(const Gradient& g) { return !g.colorKeys().empty() || !g.alphaKeys().empty(); }
}  // namespace

float LoadingScreen::barWidth() const {
  const RectTransform* rect = loadingBar ? loadingBar->getComponent<RectTransform>() : nullptr;
  return rect ? rect->width() : 0.f;
}

void LoadingScreen::ChargueLevel() {
  if (!managerIntro) {
    log::error("LoadingScreen: no hay ManagerIntro asignado; no se sabe qué nivel cargar");
    return;
  }
  // Level 0, nothing chosen yet, matches neither branch and starts no load. ManagerIntro::LoadGame
  // holds the same pairs of number and scene name, so a change to one belongs in both.
  if (managerIntro->level == 2)
    StartLoading("Level_1_Pesadilla");
  else if (managerIntro->level == 1)
    StartLoading("Level_1");
}

void LoadingScreen::StartLoading(std::string sceneName) {
  if (loading()) {
    log::info(fmt::format("LoadingScreen: ya se está cargando un nivel; se ignora la carga de \"{}\"", sceneName));
    return;
  }
  loadRoutine_ = startRoutine(LoadScene(std::move(sceneName)), "LoadScene");
}

Routine LoadingScreen::LoadScene(std::string sceneName) {
  // Show the panel with an empty bar.
  if (loadingPanel) loadingPanel->setActive(true);
  if (loadingBar) loadingBar->fillAmount = 0;

  // The bar's animations; the moving element runs until the level replaces this scene.
  if (useShimmerEffect && shimmerOverlay) shimmerRoutine_.start(ShimmerEffect(), "ShimmerEffect");
  if (usePulseEffect) pulseRoutine_.start(PulseEffect(), "PulseEffect");
  if (movingElement) startRoutine(MovingElementAnimation(), "MovingElementAnimation");

  // Load in the background, holding the switch back until the screen has done its job.
  std::shared_ptr<AsyncSceneLoad> operation = world().service<Scenes>().loadAsync(sceneName);
  operation->allowSceneActivation = false;

  const double startTime = world().time().time();
  float displayedFill = 0;

  for (;;) {
    if (operation->failed()) {
      failed(sceneName, operation->error());
      co_return;
    }
    if (operation->isDone()) co_return;
    // 5.2 - 5.4: the bar never runs ahead of the load nor of the minimum display time.
    const float loadFraction = operation->progress() / kLoadedProgress;
    const double elapsed = world().time().time() - startTime;
    const float timeFraction = minimumLoadTime > 0 ? clamp01(static_cast<float>(elapsed / minimumLoadTime)) : 1.f;
    const float target = std::min(loadFraction, timeFraction);
    displayedFill = moveTowards(displayedFill, target, fillSpeed * world().time().delta());
    if (loadingBar) loadingBar->fillAmount = displayedFill;
    if (loadingMehs) loadingMehs->text = fmt::format("{}%", std::lround(displayedFill * 100.0));
    if (useColorTransition && loadingBar && hasKeys(loadingColorGradient))
      loadingBar->color = loadingColorGradient.evaluate(displayedFill);
    if (operation->progress() >= kLoadedProgress && elapsed >= minimumLoadTime && displayedFill >= 0.99f) {
      if (loadingBar) loadingBar->fillAmount = 1;
      if (loadingMehs) loadingMehs->text = "100%";
      StopAllAnimations();
      co_await Seconds(0.5);
      operation->allowSceneActivation = true;
      co_await NextFrame();
      continue;
    }
    co_await NextFrame();
  }
}

// A bar left at 0 % for ever tells the player nothing: the failure screen says what went wrong
// and BACK returns to the title menu, here in the intro.
void LoadingScreen::failed(const std::string& sceneName, const std::string& why) {
  StopAllAnimations();
  ManagerIntro* intro = managerIntro ? managerIntro.get() : world().findComponent<ManagerIntro>();
  std::function<void()> back;  // without the intro's menus, the title menu's scene is loaded
  if (intro) back = [self = Ref<LoadingScreen>(this), intro = Ref<ManagerIntro>(intro)] {
    if (self && self->loadingPanel) self->loadingPanel->setActive(false);
    if (intro) intro->ShowTitleMenu();
  };
  FailureScreen::show(world(), texts::format("failure.level", sceneName) + "\n" + why, std::move(back));
}

void LoadingScreen::StopAllAnimations() {
  shimmerRoutine_.stop();
  pulseRoutine_.stop();
  if (loadingBar) loadingBar->transform().setLocalScale(Vec3(1));
}

// The sweep shows t = 0 first and advances from the next frame on.
Routine LoadingScreen::ShimmerEffect() {
  if (!shimmerOverlay) co_return;
  for (;;) {
    const float w = barWidth();
    // 3.2: from half a bar-width left of the bar to half a bar-width past its end.
    co_await Over(2, Clock::Game, [&](float t) {
      if (!shimmerOverlay) return;
      if (RectTransform* rect = shimmerOverlay->getComponent<RectTransform>())
        rect->anchoredPosition = Vec2(lerp(-0.5f * w, 1.5f * w, t), 0);
      shimmerOverlay->color.a = 0.5f * std::sin(std::numbers::pi_v<float> * t);
    }, FirstFrame::ShowsStart);
    if (!shimmerOverlay) co_return;
    co_await Seconds(1);
  }
}

// Each half of a pulse shows its start first, so the first frame sets the bar's own scale.
Routine LoadingScreen::PulseEffect() {
  if (!loadingBar) co_return;
  const Vec3 original = loadingBar->transform().localScale();
  auto scaleBy = [&](float f) {
    if (loadingBar) loadingBar->transform().setLocalScale(original * f);
  };
  for (;;) {
    co_await Over(0.5f, Clock::Game, [&](float t) { scaleBy(1 + 0.05f * t); }, FirstFrame::ShowsStart);
    co_await Over(0.5f, Clock::Game, [&](float t) { scaleBy(1.05f - 0.05f * t); }, FirstFrame::ShowsStart);
    if (!loadingBar) co_return;
  }
}

Routine LoadingScreen::MovingElementAnimation() {
  for (;;) {
    if (!movingElement) co_return;
    const Vec2 position = movingElement->anchoredPosition;
    float x = position.x + movingElementSpeed * world().time().delta();
    // For a bar 400 wide and half full the limit is 200. An empty or missing bar gives 0, and the
    // element then repeats the stretch from -50 to 0.
    const float filledWidth = loadingBar ? barWidth() * loadingBar->fillAmount : 0.f;
    // Past the filled part it starts over just left of the bar.
    if (x > filledWidth) x = -50;
    movingElement->anchoredPosition = Vec2(x, position.y);
    co_await NextFrame();
  }
}
