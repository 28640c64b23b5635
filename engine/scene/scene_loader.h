#pragma once
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_template.h"

namespace eng {

// A parsed scene file. Parsing is the heavy part of a load and may run on any thread; building
// objects from it happens on the main thread.
struct SceneDocument {
  std::string name;  // the scene's name: the file name without its extension
  std::string file;  // for messages
  nlohmann::json root;
  std::map<std::string, const nlohmann::json*, std::less<>> templates;
};

// Null and an error message ("file: line 3, ...") when the file cannot be read or parsed.
std::shared_ptr<SceneDocument> parseSceneText(std::string_view text, std::string file, std::string& error);
std::shared_ptr<SceneDocument> parseSceneFile(const std::string& path, std::string& error);

struct SceneBuildReport {
  std::vector<std::string> errors;  // each names the file, the object, the component and the field
  // What the scene may mean but a player would likely not want (a door that swings through the
  // player, having no collider): the scene still loads and the checker still passes it.
  std::vector<std::string> warnings;
  int objects = 0;
  int components = 0;
  bool ok() const { return errors.empty(); }
};

// What a scene's objects name that is missing or unreadable and that it cannot be played
// without (the fields marked `namesContent`, and what a type `needs`): one message per fault,
// naming the file, the object, the component and the field. Runs on the loader's worker.
std::vector<std::string> missingContent(const SceneDocument& doc);

// Creates every object of the document, then sets every field (so references may point
// anywhere in the file), then wakes the new objects unless `wake` is false. A field that cannot
// be read keeps its default and is reported.
SceneBuildReport buildScene(World& world, const std::shared_ptr<const SceneDocument>& doc, bool wake = true);

// Builds each template once in a world of its own that never wakes, to report its faults.
SceneBuildReport checkTemplates(const std::shared_ptr<const SceneDocument>& doc);

// Clones a template into the running scene, woken at once.
SceneObject* instantiate(World& world, const SceneTemplate& t, Transform* parent = nullptr,
                         std::optional<Vec3> position = std::nullopt, std::optional<Quat> rotation = std::nullopt);
SceneTemplate findTemplate(const std::shared_ptr<const SceneDocument>& doc, std::string_view name);

}  // namespace eng
