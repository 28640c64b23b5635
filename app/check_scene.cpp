#include "app/check_scene.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "player/CrosshairWithHandIcon.h"
#include "world/ItemCatalogue.h"

namespace {

void collectTagged(eng::SceneObject& o, std::string_view tag, std::vector<eng::SceneObject*>& out) {
  if (o.tag() == tag) out.push_back(&o);
  for (eng::Transform* c : o.transform().children()) collectTagged(c->object(), tag, out);
}

// Faults the loader cannot see, since they lie between a scene's objects and the game's rules,
// and that would otherwise show only in play: a catalogue entry whose preview is not there, a
// blocker that nothing the player finds opens.
std::vector<std::string> gameFaults(const eng::World& world, const std::string& path) {
  std::vector<std::string> faults;
  for (const ItemCatalogue* catalogue : world.findComponents<ItemCatalogue>(true))
    for (const std::string& missing : catalogue->missingPreviews()) faults.push_back(path + ": " + missing);
  std::vector<eng::SceneObject*> blockers;
  for (eng::SceneObject* root : world.roots()) collectTagged(*root, "DoorBlocked", blockers);
  for (const eng::SceneObject* b : blockers)
    if (!CrosshairWithHandIcon::opensBlocker(b->name()))
      faults.push_back(fmt::format("{}: object \"{}\": tagged \"DoorBlocked\", but no key opens a blocker of that name", path,
                                   b->path()));
  return faults;
}

}  // namespace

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
  for (std::string& fault : gameFaults(world, path)) report.errors.push_back(std::move(fault));
  if (!report.ok()) {
    for (const std::string& e : report.errors) fmt::print(stderr, "{}\n", eng::log::printable(e));
    return 1;
  }
  fmt::print("{}: ok, {} objects, {} components, {} templates\n", path, report.objects, report.components,
             doc->templates.size());
  return 0;
}
