#include "app/check_scene.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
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

namespace {

// Hunters a phone can move at 60 frames a second beside everything else a frame does: 100 of
// them cost this machine 1.7 ms of every frame, a phone about four times that, and the
// simulation's share of a phone's 16.7 ms frame is about a quarter.
constexpr size_t kHuntersAPhoneCarries = 50;

// What makes the whole scene unplayable, rather than one component of it.
void checkWholeScene(eng::World& world, const std::string& file, eng::SceneBuildReport& report) {
  const auto players = world.findAllWithTag("Player");
  if (players.size() > 1)
    report.errors.push_back(fmt::format("{}: {} objects are tagged Player; a level has one player", file, players.size()));
  for (eng::SceneObject* player : players) {
    const eng::Vec3 s = player->transform().lossyScale();
    if (s.x == 0 || s.y == 0 || s.z == 0)
      report.errors.push_back(fmt::format("{}: object \"{}\": the player is scaled to nothing and can neither see nor move",
                                          file, eng::log::printable(player->name())));
  }
  const size_t hunters = world.findComponents<eng::NavMeshAgent>(true).size();
  if (hunters > kHuntersAPhoneCarries)
    report.warnings.push_back(fmt::format("{}: {} walking agents; a phone keeps 60 frames a second with about {}", file,
                                          hunters, kHuntersAPhoneCarries));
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
  report.warnings.insert(report.warnings.end(), templates.warnings.begin(), templates.warnings.end());
  checkWholeScene(world, doc->file, report);
  for (const std::string& w : report.warnings) fmt::print(stderr, "warning: {}\n", eng::log::printable(w));
  if (!report.ok()) {
    for (const std::string& e : report.errors) fmt::print(stderr, "{}\n", eng::log::printable(e));
    return 1;
  }
  fmt::print("{}: ok, {} objects, {} components, {} templates\n", path, report.objects, report.components,
             doc->templates.size());
  return 0;
}
