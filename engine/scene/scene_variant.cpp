/*
 * Applies a variant scene to its base and leaves one ordinary scene in its place. merge reads the
 * base, resolves the base's own base by recursion, edits that copy in a fixed order and moves it
 * over the variant only at the end, so a failed merge leaves the caller's JSON as it was. findPath
 * and findComponent locate what a change names, changeObject edits it in place, and each fault
 * ends the merge with a message.
 */
#include "engine/scene/scene_variant.h"

#include <fmt/format.h>

#include <fstream>

#include "engine/core/file_read.h"
#include "engine/core/json_depth.h"
#include <sstream>

namespace eng {

using nlohmann::json;

namespace {

// Ends a chain of bases that loops. The scene itself is depth 0, so up to eight bases may stand
// below it; a base at depth 8 that names a further one is refused.
constexpr int kMaxBaseDepth = 8;

// Keeps the slash, so a name can be appended directly: "scenes/Night.json" gives "scenes/", and a
// bare file name gives an empty string.
std::string folderOf(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// A base is named like a scene: a plain name, never a path out of the folder.
bool plainName(const std::string& n) {
  // Both kinds of slash are refused, since Windows takes either as a separator. A NUL character
  // would end the path early in a C file call, so that another file than the one named might be
  // opened.
  return !n.empty() && n.size() <= 200 && n.find_first_of("/\\") == std::string::npos && n != "." && n != ".." &&
         n.find('\0') == std::string::npos;
}

// Objects merge key by key; anything else replaces.
void mergeInto(json& target, const json& patch) {
  // Also covers a key the target lacks: target[key] below creates it as null, which is no object,
  // so the patch value is copied in. With {"a": {"x": 1, "y": 2}} and the patch {"a": {"x": 5}}, x
  // becomes 5 and y stays. Lists are replaced whole, and a null in the patch is stored, not taken
  // as a removal.
  if (!patch.is_object() || !target.is_object()) {
    target = patch;
    return;
  }
  for (auto it = patch.begin(); it != patch.end(); ++it) mergeInto(target[it.key()], it.value());
}

// The object at "A/B/C" among `roots` (matched by name, first match), or null.
json* findPath(json& roots, const std::string& path, json** parentList = nullptr, size_t* index = nullptr) {
  // Goes down one name at a time: "Level/Lamp3" finds Level among the roots, then Lamp3 among its
  // children. The first match at each level is final, so a second Level is not tried when the
  // first has no Lamp3.
  json* list = &roots;
  json* found = nullptr;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!list->is_array()) return nullptr;
    found = nullptr;
    for (size_t i = 0; i < list->size(); ++i) {
      json& o = (*list)[i];
      if (o.is_object() && o.value("name", std::string("Object")) == part) {
        // Overwritten at each level, so on success the two outputs describe the last part of the
        // path. When null is returned they may still describe an ancestor and must not be used.
        if (parentList) *parentList = list;
        if (index) *index = i;
        found = &o;
        break;
      }
    }
    if (!found) return nullptr;
    if (slash == std::string::npos) break;
    if (!found->contains("children")) return nullptr;
    list = &(*found)["children"];
    start = slash + 1;
  }
  return found;
}

// "Fog" is the first Fog of the object, "Fog[1]" the second.
json* findComponent(json& object, const std::string& named) {
  // "Fog[1]" splits into the type "Fog" and nth 1; without brackets nth stays 0. An index that
  // cannot be converted gives null, as if there were no such component.
  std::string type = named;
  size_t nth = 0;
  if (const size_t open = named.find('['); open != std::string::npos && named.back() == ']') {
    type = named.substr(0, open);
    try {
      nth = std::stoul(named.substr(open + 1, named.size() - open - 2));
    } catch (...) {
      return nullptr;
    }
  }
  if (!object.contains("components") || !object["components"].is_array()) return nullptr;
  // nth is counted down only when the type matches, because && stops before it otherwise. For
  // "Fog[1]" the first Fog takes it from 1 to 0 and the second is returned.
  for (json& c : object["components"])
    if (c.is_object() && c.value("type", std::string()) == type && nth-- == 0) return &c;
  return nullptr;
}

// Returns an empty string on success. Changes are made in place as they are met, so after an error
// the object may be half changed; merge then drops the whole base copy.
std::string changeObject(json& object, const json& change) {
  if (!change.is_object()) return "expected an object of changes";
  // Keys come sorted, as nlohmann::json stores them: "addComponents" is applied before
  // "components", and that before "removeComponents". An index such as "Fog[1]" therefore counts
  // components added by the same change.
  for (auto it = change.begin(); it != change.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    if (key == "components") {
      if (!v.is_object()) return "\"components\" maps component types to their changed fields";
      for (auto c = v.begin(); c != v.end(); ++c) {
        json* component = findComponent(object, c.key());
        if (!component) return fmt::format("no component \"{}\" on that object (\"addComponents\" adds one)", c.key());
        if (!c.value().is_object()) return fmt::format("component \"{}\": expected an object of fields", c.key());
        // Merging a new type would leave the old type's fields in a component of another type.
        if (c.value().contains("type")) return fmt::format("component \"{}\": its type cannot change", c.key());
        mergeInto(*component, c.value());
      }
    } else if (key == "addComponents" || key == "children") {
      if (!v.is_array()) return fmt::format("\"{}\" must be a list", key);
      json& list = object[key == "children" ? "children" : "components"];
      // Indexing an absent key creates it as null, which is turned into a list here. Any other
      // value that is not a list is refused below.
      if (list.is_null()) list = json::array();
      if (!list.is_array()) return fmt::format("the object's \"{}\" is not a list", key == "children" ? "children" : "components");
      for (const json& item : v) list.push_back(item);
    } else if (key == "removeComponents") {
      if (!v.is_array()) return "\"removeComponents\" must be a list of component types";
      for (const json& named : v) {
        json* component = named.is_string() ? findComponent(object, named.get<std::string>()) : nullptr;
        if (!component) return fmt::format("no component {} on that object to remove", named.is_string() ? "\"" + named.get<std::string>() + "\"" : "(not a type)");
        json& list = object["components"];
        // findComponent gives a pointer, but erase needs an index, so the element is found again
        // by its address. Erasing makes the pointer invalid, hence the immediate break.
        for (size_t i = 0; i < list.size(); ++i)
          if (&list[i] == component) {
            list.erase(i);
            break;
          }
      }
    } else {
      // Other keys are replaced whole. A new "name" holds at once, so "remove", which is applied
      // later, has to use it.
      object[key] = v;
    }
  }
  return {};
}

// On failure `error` names this path; merge puts the variant's file in front of it, so the message
// shows both.
bool readJsonFile(const std::string& path, json& out, std::string& error) {
  const auto text = readWholeFile(path, error);
  if (!text) return false;
  try {
    out = json::parse(*text);
  } catch (const json::exception& e) {
    error = fmt::format("{}: malformed JSON: {}", path, e.what());
    return false;
  }
  if (nestedDeeperThan(out)) {
    error = fmt::format("{}: nested more than {} deep", path, kMaxJsonDepth);
    return false;
  }
  return true;
}

// The order of edits matters: changes, then removals, then additions. Paths in the variant thus
// reach only what the base holds, not the objects that the variant adds itself, and an object can
// be changed and removed in one variant without an error.
bool merge(json& root, const std::string& file, int depth, std::string& error) {
  // A reference into `root`, used in messages until the end, so `root` must not be reassigned
  // before the last step.
  const json& baseName = root["base"];
  if (!baseName.is_string() || !plainName(baseName.get<std::string>())) {
    error = file + ": \"base\" must be the name of another scene in the same folder";
    return false;
  }
  if (depth >= kMaxBaseDepth) {
    error = fmt::format("{}: scenes based on scenes more than {} deep (does a base name itself?)", file, kMaxBaseDepth);
    return false;
  }
  const std::string basePath = folderOf(file) + baseName.get<std::string>() + ".json";
  json base;
  if (!readJsonFile(basePath, base, error)) {
    error = fmt::format("{}: base scene: {}", file, error);
    return false;
  }
  if (!base.is_object()) {
    error = fmt::format("{}: base scene {} is not a scene", file, basePath);
    return false;
  }
  // The base is made an ordinary scene first, so this variant can name objects that come from any
  // level below it.
  if (base.contains("base") && !merge(base, basePath, depth + 1, error)) return false;

  auto fail = [&](const std::string& what) {
    error = fmt::format("{}: {} (in base scene \"{}\")", file, what, baseName.get<std::string>());
    return false;
  };
  if (!base.contains("objects") || !base["objects"].is_array()) return fail("the base has no list of objects");
  // Lets the steps below index "templates" without asking whether it exists; an empty map is taken
  // out again at the end.
  if (!base.contains("templates")) base["templates"] = json::object();
  if (!base["templates"].is_object()) return fail("the base's \"templates\" is not a map");

  auto changeAll = [&](const char* key, json& roots, const char* what) -> bool {
    if (!root.contains(key)) return true;
    const json& changes = root[key];
    if (!changes.is_object()) return fail(fmt::format("\"{}\" maps paths of {} to their changes", key, what));
    for (auto it = changes.begin(); it != changes.end(); ++it) {
      json* object = findPath(roots, it.key());
      if (!object) return fail(fmt::format("{} \"{}\": there is no such {}", key, it.key(), what));
      if (std::string e = changeObject(*object, it.value()); !e.empty()) return fail(fmt::format("{} \"{}\": {}", key, it.key(), e));
    }
    return true;
  };
  if (!changeAll("change", base["objects"], "object")) return false;

  // Templates are found by their name first, then by the path inside them.
  if (root.contains("changeTemplates")) {
    const json& changes = root["changeTemplates"];
    if (!changes.is_object()) return fail("\"changeTemplates\" maps template paths to their changes");
    for (auto it = changes.begin(); it != changes.end(); ++it) {
      const std::string& path = it.key();
      const size_t slash = path.find('/');
      const std::string name = path.substr(0, slash);
      if (!base["templates"].contains(name)) return fail(fmt::format("changeTemplates \"{}\": there is no template \"{}\"", path, name));
      json& t = base["templates"][name];
      json* object = &t;
      // The first part of the path is the template's key in the map, not the "name" inside it.
      // "Lamp/Bulb" looks for Bulb among the children of the template Lamp, while "Lamp" alone
      // changes the template itself.
      if (slash != std::string::npos) object = t.contains("children") ? findPath(t["children"], path.substr(slash + 1)) : nullptr;
      if (!object) return fail(fmt::format("changeTemplates \"{}\": there is no such object", path));
      if (std::string e = changeObject(*object, it.value()); !e.empty()) return fail(fmt::format("changeTemplates \"{}\": {}", path, e));
    }
  }

  if (root.contains("remove")) {
    const json& remove = root["remove"];
    if (!remove.is_array()) return fail("\"remove\" must be a list of object paths");
    for (const json& p : remove) {
      json* list = nullptr;
      size_t index = 0;
      // Paths are resolved one at a time against the list as it then stands, so naming "Lamp"
      // twice removes the first two objects called Lamp.
      if (!p.is_string() || !findPath(base["objects"], p.get<std::string>(), &list, &index))
        return fail(fmt::format("remove {}: there is no such object", p.is_string() ? "\"" + p.get<std::string>() + "\"" : "(not a path)"));
      list->erase(index);
    }
  }
  if (root.contains("objects")) {
    if (!root["objects"].is_array()) return fail("\"objects\" must be a list");
    for (const json& o : root["objects"]) base["objects"].push_back(o);
  }
  if (root.contains("templates")) {
    if (!root["templates"].is_object()) return fail("\"templates\" must map names to objects");
    // A template with a key that the base already has replaces it whole, dropping any
    // "changeTemplates" edit made to it above.
    for (auto it = root["templates"].begin(); it != root["templates"].end(); ++it) base["templates"][it.key()] = it.value();
  }
  if (base["templates"].empty()) base.erase("templates");
  // The base's name is not inherited: the result has a "name" only when the variant gives one.
  base.erase("name");
  if (root.contains("name")) base["name"] = root["name"];
  root = std::move(base);
  return true;
}

}  // namespace

// A scene without a "base" is left untouched and counts as success, so the loader can call this
// for any scene.
bool mergeVariant(json& root, const std::string& file, std::string& error) {
  if (!root.is_object() || !root.contains("base")) return true;
  return merge(root, file, 0, error);
}

}  // namespace eng
