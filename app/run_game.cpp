#include "app/run_game.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scenes.h"

int runGame(const Options& options) {
  eng::World world;
  eng::World::setCurrent(&world);
  std::string error;
  auto doc = eng::parseSceneFile(eng::Scenes::pathOf(options.scene), error);
  if (!doc) {
    fmt::print(stderr, "asylum: {}\n", error);
    return 1;
  }
  world.service<eng::Scenes>().activateNow(doc);
  fmt::print("scene loaded: {}\n", world.sceneName());
  // Until the window exists the game only runs headless, a few simulated seconds.
  world.advance(2.0, 60);
  return 0;
}
