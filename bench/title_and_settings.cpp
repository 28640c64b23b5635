// The title screen as the player sees it (the real Intro scene, past its opening screens):
// the settings panel opening to its first drawn frame, and the title's own animation per frame
// (the waving title, the typed subtitle, the breathing PLAY button).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "ui/animators/RichTextAnimator.h"
#include "ui/settings/SettingsMenu.h"

using namespace eng;

namespace {

struct TitleScreen {
  std::filesystem::path settings = std::filesystem::temp_directory_path() / "asylum_bench_title_settings.json";
  World world;
  TitleScreen() {
    // A brightness already chosen: the first-start screen stays away.
    log::setEnabled(false);
    std::ofstream(settings) << R"({"ints": {}, "floats": {"Brightness": 0}, "strings": {}})";
    Settings::openGlobal(settings);
    std::string error;
    auto doc = parseSceneFile(contentPath("scenes/Intro.json"), error);
    if (!doc || !buildScene(world, doc).ok()) std::abort();
    world.advance(10);
  }
  ~TitleScreen() { std::filesystem::remove(settings); }
  SettingsMenu& menu() { return *world.find("Settings")->getComponent<SettingsMenu>(); }
};

void BM_SettingsPanelOpensToItsFirstFrame(benchmark::State& state) {
  TitleScreen title;
  SettingsMenu& menu = title.menu();
  for (auto _ : state) {
    menu.ToggleSettingsPanel();
    title.world.step(1 / 60.f);
    state.PauseTiming();
    title.world.advance(0.4);
    menu.ToggleSettingsPanel();
    title.world.advance(0.4);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SettingsPanelOpensToItsFirstFrame)->Unit(benchmark::kMicrosecond);

void BM_TitleAnimationPerFrame(benchmark::State& state) {
  TitleScreen title;
  auto* wave = title.world.find("Title")->getComponent<RichTextAnimator>();
  double t = 0;
  // The costly part of the title's animation: its letters laid out again and raised by the
  // wave, every frame. The typed subtitle and the breathing button set one number a frame.
  for (auto _ : state) wave->waveLetters(t += 1 / 60.0);
}
BENCHMARK(BM_TitleAnimationPerFrame)->Unit(benchmark::kMicrosecond);

void BM_TitleScreenWholeFrame(benchmark::State& state) {
  TitleScreen title;
  for (auto _ : state) title.world.step(1 / 60.f);
}
BENCHMARK(BM_TitleScreenWholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
