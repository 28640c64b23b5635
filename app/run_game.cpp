#include "app/run_game.h"

#include <fmt/format.h>

#include <cstdlib>

#include "app/autoplay.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_service.h"

namespace {

// A game day of simulated play at most; the bot gives up on any single step long before.
constexpr double kAutoplayLimit = 600;

int runHeadless(eng::World& world, Autoplay* bot) {
  // Without a window the clock is simulated: the same frames a player would see, as fast as the
  // machine can run them.
  while (world.time().realTime() < kAutoplayLimit) {
    world.step(1.f / 60.f);
    if (bot && bot->finished()) return bot->exitCode();
  }
  if (bot) {
    fmt::print("autoplay failed: still playing after {} s\n", kAutoplayLimit);
    return 1;
  }
  return 0;
}

}  // namespace

int runGame(const Options& options) {
  // Nobody hears a headless game: open the silent device rather than probe for a sound card.
  if (options.headless) setenv("ALSOFT_DRIVERS", "null", 0);
  eng::World world;
  eng::World::setCurrent(&world);
  world.service<eng::Input>();
  world.service<eng::UiService>();
  std::string error;
  auto doc = eng::parseSceneFile(eng::Scenes::pathOf(options.scene), error);
  if (!doc) {
    fmt::print(stderr, "asylum: {}\n", error);
    return 1;
  }
  Autoplay* bot = nullptr;
  if (options.autoplay) {
    eng::SceneObject& o = world.createObject("Autoplay");
    o.setPersistent();
    bot = &o.addComponent<Autoplay>();
    // The bot reports; the game's own chatter would drown it. Warnings and errors still show.
    eng::log::setSink([](const eng::LogLine& line) {
      if (line.level != eng::LogLevel::Info)
        fmt::print(stderr, "{}: {}\n", line.level == eng::LogLevel::Error ? "error" : "warning", line.text);
    });
  }
  world.service<eng::Scenes>().activateNow(doc);
  return runHeadless(world, bot);
}
