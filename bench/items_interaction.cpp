// In the real level: the crosshair's ray and hand icon of one frame, looking at a door and at a
// bare wall; and opening the inventory panel up to its first drawn frame.
#include <benchmark/benchmark.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/input/input.h"
#include "engine/render/render_service.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_service.h"
#include "player/CrosshairWithHandIcon.h"
#include "world/Inventory.h"

using namespace eng;

namespace {
struct LoadedLevel {
  World world;
  LoadedLevel() {
    world.service<AudioService>().install(std::make_unique<CaptureBackend>());
    world.service<Input>().setScreenSize({1280, 720});
    world.service<UiService>();
    world.service<RenderService>();
    world.service<Scenes>().setBackgroundLoads(false);
    std::string error;
    auto doc = parseSceneFile(Scenes::pathOf("Level_1"), error);
    buildScene(world, doc);
    // Past the opening texts, with control handed to the player.
    world.advance(40);
  }
  CrosshairWithHandIcon& cross() { return *world.findWithTag("MainCamera")->getComponent<CrosshairWithHandIcon>(); }
};
}  // namespace

static void CrosshairRayAndHandIcon(benchmark::State& state) {
  LoadedLevel level;
  SceneObject& body = *level.world.findWithTag("Player");
  // 0: toward the cell door, a usable thing 2 m away; 1: toward a bare wall.
  body.transform().setEulerAngles({0, state.range(0) == 0 ? 0.f : 90.f, 0});
  level.world.step(1 / 60.0);
  CrosshairWithHandIcon& cross = level.cross();
  for (auto _ : state) {
    cross.UpdateAim();
    benchmark::DoNotOptimize(cross.handShown());
  }
  state.SetLabel(cross.handShown() ? "over the door" : "at the wall");
}
BENCHMARK(CrosshairRayAndHandIcon)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

static void OpenInventoryToFirstFrame(benchmark::State& state) {
  LoadedLevel level;
  Inventory& inventory = *level.world.find("Inventory")->getComponent<Inventory>();
  for (auto _ : state) {
    inventory.Showmenu();
    level.world.step(1 / 60.0);
    state.PauseTiming();
    if (!inventory.menuOpen()) state.SkipWithError("the menu did not open");
    level.world.advance(1);  // opened, and past the debounce
    inventory.Showmenu();
    level.world.advance(1);  // closed
    state.ResumeTiming();
  }
}
BENCHMARK(OpenInventoryToFirstFrame)->Iterations(30)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
