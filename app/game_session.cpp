#include "app/game_session.h"

#include <fmt/format.h>

#include <cstdlib>

#include "app/autoplay.h"
#include "app/developer_keys.h"
#include "ui/hud/FrameTimeOverlay.h"
#include "game/HouseAds.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/texts.h"
#include "game/PlayerOptions.h"
#include "engine/input/input.h"
#include "engine/interaction/taps.h"
#include "engine/platform/advertising.h"
#include "engine/render/render_service.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_service.h"

bool GameSession::start(const Options& options, int screenWidth, int screenHeight, bool simulated) {
  if (simulated) {
    // Nobody hears it, and a sound card's clock is the wall's: a sound would still be playing or
    // long over depending on how busy the machine is, and the same dice would play another night.
    // The silent backend keeps every voice on the simulated clock instead.
    setenv("ALSOFT_DRIVERS", "null", 0);
    world.service<eng::AudioService>().install(std::make_unique<eng::CaptureBackend>()).setRecording(false);
    // A simulated clock would outrun a loader's worker: read scenes in step with the clock.
    world.service<eng::Scenes>().setBackgroundLoads(false);
  }
  eng::texts::setLanguage(::options::readLanguage());
  world.service<eng::Input>().setScreenSize({static_cast<float>(screenWidth), static_cast<float>(screenHeight)});
  world.service<eng::UiService>();
  world.service<eng::RenderService>();
  world.service<eng::Taps>();
  world.service<eng::Advertising>().install(std::make_unique<HouseAds>(world));
  std::string error = eng::Scenes::nameProblem(options.scene);
  auto doc = error.empty() ? eng::parseSceneFile(eng::Scenes::pathOf(options.scene), error) : nullptr;
  if (!doc && error.find(options.scene) == std::string::npos) error = "scene \"" + options.scene + "\": " + error;
  if (!doc) {
    fmt::print(stderr, "asylum: {}\n", eng::log::printable(error));
    return false;
  }
  if (options.autoplay) {
    eng::SceneObject& o = world.createObject("Autoplay");
    o.setPersistent();
    bot = &o.addComponent<Autoplay>();
    bot->escape = options.autoplayEscape;
    // The bot reports; the game's own chatter would drown it. Warnings and errors still show.
    eng::log::setSink([](const eng::LogLine& line) {
      if (line.level != eng::LogLevel::Info)
        fmt::print(stderr, "{}: {}\n", line.level == eng::LogLevel::Error ? "error" : "warning",
                   eng::log::printable(line.text));
    });
  }
#if ASYLUM_DEVELOPER
  eng::SceneObject& developer = world.createObject("DeveloperKeys");
  developer.setPersistent();
  developer.addComponent<DeveloperKeys>();
  eng::SceneObject& overlay = world.createObject("FrameTimeOverlay");
  overlay.setPersistent();
  overlay.addComponent<FrameTimeOverlay>();
#endif
  world.service<eng::Scenes>().activateNow(doc);
  return true;
}
