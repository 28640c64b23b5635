#pragma once
#include <memory>
#include <string>

namespace eng {

struct SceneDocument;

// A stored object of a scene file (with its children and components) that can be cloned into
// the running scene any number of times; see instantiate() in scene_loader.h.
struct SceneTemplate {
  std::string name;
  std::shared_ptr<const SceneDocument> document;
  explicit operator bool() const { return static_cast<bool>(document); }
};

}  // namespace eng
