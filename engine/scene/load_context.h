#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class World;
class SceneObject;
struct SceneDocument;

// What a field reader can see while a scene or a template is being built.
class LoadContext {
 public:
  LoadContext(World& w, std::shared_ptr<const SceneDocument> d) : world(w), document(std::move(d)) {}

  // "Name" finds the first object of that name built by this load (then anywhere in the world);
  // "Root/Child" walks a path from a root of this load (then of the world).
  SceneObject* resolve(std::string_view path, std::string& error) const;

  World& world;
  std::shared_ptr<const SceneDocument> document;
  std::vector<SceneObject*> created;  // in creation order, parents first
  std::vector<std::string> templatesNamed;  // every template a field names, for the check
};

}  // namespace eng
