#include "engine/audio/scene_sounds.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/sound_bank.h"
#include "engine/scene/scenes.h"

namespace eng {
namespace {

// Any string of the file that names a recipe: clips are named by plain strings in whichever
// field takes them, templates included.
void collectClipNames(const nlohmann::json& node, const SoundBank& bank, std::vector<std::string>& names) {
  if (node.is_string()) {
    const std::string& s = node.get_ref<const std::string&>();
    if (validClipName(s) && bank.recipe(s)) names.push_back(s);
  } else if (node.is_structured()) {
    for (const auto& child : node) collectClipNames(child, bank, names);
  }
}

}  // namespace

void synthesizeSoundsWithScenes() {
  Scenes::addPreparer([](const SceneDocument& doc) -> SceneFinish {
    SoundBank& bank = SoundBank::game();
    std::vector<std::string> names;
    collectClipNames(doc.root, bank, names);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    bank.synthesizeEach(names);
    return {};
  });
}

}  // namespace eng
