// asylum: the game, and the few commands that help build it.
#include <fmt/format.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/check_scene.h"
#include "app/export_sounds.h"
#include "app/options.h"
#include "app/run_game.h"
#include "app/screenshot.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/Registration.h"

int main(int argc, char** argv) {
  registerComponents();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const Options options = parseOptions(args, error);
  if (!error.empty()) {
    fmt::print(stderr, "asylum: {}\n{}", eng::log::printable(error), usage());
    return 2;
  }
  if (options.help) {
    fmt::print("{}", helpText());
    return 0;
  }
  if (!options.checkScene.empty()) return checkSceneCommand(options.checkScene);
  if (!options.exportSounds.empty()) return exportSoundsCommand(options.exportSounds);
  // Every run says which dice it threw, so that any run can be played again with --seed.
  const uint64_t seed = options.seed.value_or(
      static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  eng::Random::global().seed(seed);
  fmt::print("seed {}\n", seed);
  if (!options.screenshot.empty()) return screenshotCommand(options);
  return runGame(options);
}
