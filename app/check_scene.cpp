#include "app/check_scene.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"

int checkSceneCommand(const std::string& path) {
  std::string error;
  auto doc = eng::parseSceneFile(path, error);
  if (!doc) {
    fmt::print(stderr, "{}\n", eng::log::printable(error));
    return 1;
  }
  // Build it in a world of its own that never wakes, so no component runs.
  eng::World world;
  eng::SceneBuildReport report = eng::buildScene(world, doc, false);
  eng::SceneBuildReport templates = eng::checkTemplates(doc);
  report.errors.insert(report.errors.end(), templates.errors.begin(), templates.errors.end());
  if (!report.ok()) {
    for (const std::string& e : report.errors) fmt::print(stderr, "{}\n", eng::log::printable(e));
    return 1;
  }
  fmt::print("{}: ok, {} objects, {} components, {} templates\n", path, report.objects, report.components,
             doc->templates.size());
  return 0;
}
