/*
 * Turns scene JSON into a checked SceneDocument and builds live objects from it. Parsing stops at
 * the first fault and merges a variant into an ordinary scene before the template map is filled,
 * because that map points into the document's own JSON tree. Building goes on past faults and
 * gathers them in a report: Builder first creates objects and components with createTree, then
 * sets fields with readFields, so a field can refer to an object that stands later in the file.
 * buildScene, checkTemplates and instantiate share this order and differ in the world they build
 * in and in when the batch ends.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/file_read.h"
#include "engine/core/json_depth.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/scene/load_context.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_variant.h"

namespace eng {

using nlohmann::json;

namespace {

// 256 MiB. The cast comes before the shift so that the shift is done in the wide type.
constexpr std::uintmax_t kMaxSceneBytes = std::uintmax_t(256) << 20;

// Only '/' separates folders, and only the last dot is cut: "scenes/Level_1.json" gives "Level_1",
// and "a.b.json" gives "a.b".
std::string fileStem(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Turns a byte offset into "line L, column C" for parse errors.
std::string where(std::string_view text, size_t byte) {
  int line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return fmt::format("line {}, column {}", line, column);
}

// A component that exists but whose fields are still unread. `node` points into the document's
// JSON, so the document must stay alive and unchanged until readFields is done.
struct PendingFields {
  Component* component;
  const json* node;
  std::string location;  // "object 'A/B', component 'X'"
};

// One Builder serves one build: createTree may be called several times, then readFields once. It
// holds references to the document and the report, so both must outlive it.
class Builder {
 public:
  Builder(World& world, std::shared_ptr<const SceneDocument> doc, SceneBuildReport& report)
      : ctx_(world, doc), doc_(*doc), report_(report) {}

  // Builds a node and, by recursion, its children, in parent-first order. A node that is not an
  // object is reported and gives null, and its siblings are still built. `parentPath` serves only
  // the messages: "House" with a node named "Door" gives "House/Door".
  SceneObject* createTree(const json& node, Transform* parent, const std::string& parentPath) {
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + nameOf(node);
    if (!node.is_object()) {
      fail(fmt::format("object \"{}\": expected an object, found {}", path, detail::describe(node)));
      return nullptr;
    }
    SceneObject& o = ctx_.world.createObject(nameOf(node), parent);
    // LoadContext::resolve searches this list in its order, so the first object created under a
    // name is the one that a bare name finds.
    ctx_.created.push_back(&o);
    ++report_.objects;
    const std::string at = fmt::format("object \"{}\"", path);
    // nlohmann::json keeps keys sorted, so they arrive in alphabetical order and not in file
    // order: "children" is handled before "components", and both before "position". No branch here
    // may count on a key that sorts after its own. A bad value is reported at the end of the pass
    // and the remaining keys are still applied.
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string& key = it.key();
      const json& v = it.value();
      std::string e;
      if (key == "name") {
        if (!v.is_string()) e = "expected a string";
      } else if (key == "tag") {
        // Values are read into a local first and set only when the read gave no error, so a bad
        // value leaves the object's default in place. The branches below do the same.
        std::string tag;
        e = readValue(v, tag, ctx_);
        if (e.empty()) o.setTag(tag);
      } else if (key == "layer") {
        if (v.is_string()) {
          const int l = layers::find(v.get<std::string>());
          if (l >= 0) o.setLayer(l);
          else e = fmt::format("no layer named \"{}\"", v.get<std::string>());
        } else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < layers::kCount) {
          o.setLayer(v.get<int>());
        } else {
          e = "expected a layer name or an index 0..31";
        }
      } else if (key == "active") {
        bool active = true;
        e = readValue(v, active, ctx_);
        if (e.empty()) o.setActive(active);
      } else if (key == "persistent") {
        bool p = false;
        e = readValue(v, p, ctx_);
        if (e.empty()) o.setPersistent(p);
      } else if (key == "position") {
        Vec3 p;
        e = readValue(v, p, ctx_);
        if (e.empty()) o.transform().setLocalPosition(p);
      } else if (key == "rotation") {
        Quat q;
        e = readValue(v, q, ctx_);
        if (e.empty()) o.transform().setLocalRotation(q);
      } else if (key == "scale") {
        // A single number scales evenly: 2 becomes (2, 2, 2). Anything else must read as a vector.
        Vec3 s(1);
        if (v.is_number())
          s = Vec3(v.get<float>());
        else
          e = readValue(v, s, ctx_);
        if (e.empty()) o.transform().setLocalScale(s);
      } else if (key == "components") {
        if (!v.is_array())
          e = "expected a list of components";
        else
          for (const json& c : v) createComponent(o, c, at);
      } else if (key == "children") {
        if (!v.is_array())
          e = "expected a list of objects";
        else
          for (const json& c : v) createTree(c, &o.transform(), path);
      } else {
        e = "unknown key";
      }
      if (!e.empty()) fail(fmt::format("{}, \"{}\": {}", at, key, e));
    }
    return &o;
  }

  // Runs after the last createTree call, when every object that a field may name exists. The
  // lookups by type name rely on createComponent, which queues only components that the registry
  // could make.
  void readFields() {
    for (const PendingFields& p : pending_) {
      const ComponentType* type = Registry::instance().find(p.component->typeName());
      for (auto it = p.node->begin(); it != p.node->end(); ++it) {
        // These two keys were used up by createComponent and are not fields of the component type.
        if (it.key() == "type" || it.key() == "enabled") continue;
        const FieldInfo* field = type->field(it.key());
        if (!field) {
          fail(fmt::format("{}, field \"{}\": {} has no such field", p.location, it.key(), type->name));
          continue;
        }
        std::string e;
        // A reader that throws is treated like one that returns a message: this field is reported,
        // and the other fields and components are still read.
        try {
          e = field->read(*p.component, it.value(), ctx_);
        } catch (const std::exception& ex) {
          e = ex.what();
        }
        if (!e.empty()) fail(fmt::format("{}, field \"{}\" ({}): {}", p.location, it.key(), field->kind, e));
      }
      // Looks only at whether the key is present, so a required field with an unreadable value is
      // reported once, by the loop above, and not a second time here.
      for (const FieldInfo& field : type->fields)
        if (field.required() && !p.node->contains(field.name))
          fail(fmt::format("{}, field \"{}\" ({}): must be given", p.location, field.name, field.kind));
    }
    // Once every field of every object is read, so that a rule may look at the object's other
    // components (a door's clip indices against its animation's clips).
    for (const PendingFields& p : pending_) {
      const ComponentType* type = Registry::instance().find(p.component->typeName());
      for (const TypeCheck& check : type->checks)
        if (std::string e = check(*p.component, *type); !e.empty()) fail(fmt::format("{}: {}", p.location, e));
      // Warnings go to their own list, so they do not turn the report's ok() false.
      for (const TypeCheck& check : type->warnings)
        if (std::string e = check(*p.component, *type); !e.empty())
          report_.warnings.push_back(doc_.file + ": " + log::printable(fmt::format("{}: {}", p.location, e)));
    }
  }

  LoadContext& context() { return ctx_; }

 private:
  // A missing or non-string name gives "Object". findPath in scene_variant.cpp uses the same
  // default for a missing name, so an unnamed object is reached by that word in a variant's paths
  // too; keep the two alike.
  static std::string nameOf(const json& node) {
    if (node.is_object()) {
      auto it = node.find("name");
      if (it != node.end() && it->is_string()) return it->get<std::string>();
    }
    return "Object";
  }

  // Makes and attaches the component but leaves its fields for readFields. A node without a string
  // "type", or with a type the registry does not know, is reported and skipped, and the object
  // keeps its other components.
  void createComponent(SceneObject& o, const json& node, const std::string& at) {
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
      fail(fmt::format("{}: a component needs a \"type\"", at));
      return;
    }
    const std::string typeName = node["type"].get<std::string>();
    const std::string location = fmt::format("{}, component \"{}\"", at, typeName);
    std::unique_ptr<Component> c = Registry::instance().make(typeName);
    if (!c) {
      fail(fmt::format("{}: unknown component type", location));
      return;
    }
    // Set here and not as a field. A value that is no boolean is reported, yet the component is
    // still attached with its default state.
    if (auto it = node.find("enabled"); it != node.end()) {
      if (it->is_boolean())
        c->setEnabled(it->get<bool>());
      else
        fail(fmt::format("{}, \"enabled\": expected true or false", location));
    }
    // The object owns the component from here on, so the queue below keeps a plain pointer taken
    // from the returned reference.
    Component& attached = o.attach(std::move(c));
    ++report_.components;
    pending_.push_back({&attached, &node, location});
  }

  // Names and keys come from the file: a control character in them is shown, not sent to the
  // terminal.
  void fail(const std::string& message) { report_.errors.push_back(doc_.file + ": " + log::printable(message)); }

  LoadContext ctx_;
  const SceneDocument& doc_;
  SceneBuildReport& report_;
  std::vector<PendingFields> pending_;
};

}  // namespace

// Finds the object a field names. A bare name matches at any level of the tree, while a path such
// as "House/Door" must start at a root. Objects made by this build win over those already in the
// world, so a cloned template finds its own parts before others of the same name. On failure
// `error` is set and null returned.
SceneObject* LoadContext::resolve(std::string_view path, std::string& error) const {
  // The index is extended on demand, taking in only objects created since the last call. emplace
  // leaves an existing entry alone, so with duplicate names the first one created stays.
  for (; indexed_ < created.size(); ++indexed_) {
    SceneObject* o = created[indexed_];
    firstNamed_.emplace(o->name(), o);
    if (!o->transform().parent()) firstRoot_.emplace(o->name(), o);
  }
  {
    const size_t slash = path.find('/');
    const auto& index = slash == std::string_view::npos ? firstNamed_ : firstRoot_;
    // The quick way: one lookup by the first part of the path, then a search below that object for
    // the rest. For "House/Door" it tries only the first root named House; if that one has no
    // Door, the slower search below goes on to the other roots named House.
    if (auto it = index.find(std::string(path.substr(0, slash))); it != index.end()) {
      if (slash == std::string_view::npos) return it->second;
      if (Transform* t = it->second->transform().find(path.substr(slash + 1))) return &t->object();
    }
  }
  // Tries each candidate in turn, so a path fails only when no object with the right first name
  // contains the rest. With a slash in the path, objects that have a parent are passed over.
  auto byPath = [&](const std::vector<SceneObject*>& candidates) -> SceneObject* {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* o : candidates) {
      if (o->transform().parent() && slash != std::string_view::npos) continue;
      if (o->name() != first) continue;
      if (slash == std::string_view::npos) return o;
      if (Transform* t = o->transform().find(path.substr(slash + 1))) return &t->object();
    }
    return nullptr;
  };
  if (SceneObject* o = byPath(created)) return o;
  if (path.find('/') == std::string_view::npos) {
    if (SceneObject* o = world.findIncludingInactive(path)) return o;
  } else if (SceneObject* o = byPath(world.roots())) {
    return o;
  }
  error = fmt::format("no object named \"{}\"", path);
  return nullptr;
}

// Checks run from the outside in, each relying on the one before: syntax, depth, top-level keys,
// merge, then the shape of "objects" and "templates". Null is returned at the first failure, with
// `error` set.
std::shared_ptr<SceneDocument> parseSceneText(std::string_view text, std::string file, std::string& error) {
  auto doc = std::make_shared<SceneDocument>();
  doc->file = file;
  doc->name = fileStem(file);
  try {
    doc->root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // The parser counts bytes from 1 and where() from 0, hence the subtraction; the test keeps a
    // zero from wrapping round.
    error = fmt::format("{}: malformed JSON at {}: {}", file, where(text, e.byte > 0 ? e.byte - 1 : 0), e.what());
    return nullptr;
  } catch (const json::exception& e) {  // a number out of range
    error = fmt::format("{}: malformed JSON: {}", file, e.what());
    return nullptr;
  }
  // Must come before the merge and the build, which walk the tree by recursion and would use stack
  // for each level.
  if (nestedDeeperThan(doc->root)) {
    error = fmt::format("{}: nested more than {} deep", file, kMaxJsonDepth);
    return nullptr;
  }
  if (!doc->root.is_object()) {
    error = file + ": a scene file holds one object with \"objects\" (and optionally \"templates\")";
    return nullptr;
  }
  // Taken before the merge, which replaces the root by the merged scene. The variant keys are
  // accepted only beside a "base"; without one nothing would apply them, so they are refused with
  // a hint.
  const bool variant = doc->root.contains("base");
  for (auto it = doc->root.begin(); it != doc->root.end(); ++it) {
    const std::string& k = it.key();
    const bool variantKey = k == "base" || k == "remove" || k == "change" || k == "changeTemplates";
    if (k != "objects" && k != "templates" && k != "name" && !(variant && variantKey)) {
      error = fmt::format("{}: unknown key \"{}\" at the top of the scene{}", file, k,
                          variantKey ? " (only a scene with a \"base\" has it)" : "");
      return nullptr;
    }
  }
  if (!mergeVariant(doc->root, file, error)) return nullptr;
  if (!doc->root.contains("objects") || !doc->root["objects"].is_array()) {
    error = file + ": \"objects\" must be a list";
    return nullptr;
  }
  if (doc->root.contains("templates")) {
    const json& t = doc->root["templates"];
    if (!t.is_object()) {
      error = file + ": \"templates\" must map names to objects";
      return nullptr;
    }
    // The map keeps pointers into doc->root, so it is filled after the merge, and the root must
    // not be changed from here on.
    for (auto it = t.begin(); it != t.end(); ++it) doc->templates[it.key()] = &it.value();
  }
  return doc;
}

std::shared_ptr<SceneDocument> parseSceneFile(const std::string& path, std::string& error) {
  const auto text = readWholeFile(path, error, kMaxSceneBytes);
  if (!text) return nullptr;
  return parseSceneText(*text, path, error);
}

namespace {
// Works on the JSON alone and builds no objects. Malformed nodes and unknown component types are
// passed over silently, because the build reports those. Messages carry the object's own name, not
// its full path.
void findMissing(const json& node, const std::string& file, std::vector<std::string>& out) {
  if (!node.is_object()) return;
  const std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "Object";
  if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
    for (const json& c : *comps) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
      const ComponentType* type = Registry::instance().find(c["type"].get<std::string>());
      if (!type) continue;  // the build reports it
      const std::string at = fmt::format("{}: object \"{}\", component \"{}\"", file, name, type->name);
      for (const auto& need : type->needs)
        if (std::string e = need(); !e.empty()) out.push_back(log::printable(fmt::format("{}: {}", at, e)));
      for (auto it = c.begin(); it != c.end(); ++it) {
        const FieldInfo* field = type->field(it.key());
        if (!field || !field->contentProblem) continue;
        if (std::string e = field->contentProblem(it.value()); !e.empty())
          out.push_back(log::printable(fmt::format("{}, field \"{}\": {}", at, it.key(), e)));
      }
    }
  if (auto children = node.find("children"); children != node.end() && children->is_array())
    for (const json& child : *children) findMissing(child, file, out);
}
}  // namespace

std::vector<std::string> missingContent(const SceneDocument& doc) {
  std::vector<std::string> out;
  if (auto objects = doc.root.find("objects"); objects != doc.root.end() && objects->is_array())
    for (const json& node : *objects) findMissing(node, doc.file, out);
  // The level's doors, lamps and furniture are templates placed by its markers.
  for (const auto& [name, node] : doc.templates) findMissing(*node, doc.file, out);
  return out;
}

// With `wake` false the batch begun here is left open, and ending it falls to the caller.
SceneBuildReport buildScene(World& world, const std::shared_ptr<const SceneDocument>& doc, bool wake) {
  SceneBuildReport report;
  Builder builder(world, doc, report);
  world.beginBatch();
  for (const json& node : doc->root["objects"]) builder.createTree(node, nullptr, "");
  // Templates are checked the same way but not kept: they are cloned on demand.
  builder.readFields();
  if (wake) world.endBatch();
  return report;
}

// Each template gets a fresh world, so a reference in one cannot be met by an object of another.
// The batch is not ended, so nothing built here is woken. The second half looks for templates that
// place themselves.
SceneBuildReport checkTemplates(const std::shared_ptr<const SceneDocument>& doc) {
  SceneBuildReport report;
  std::map<std::string, std::vector<std::string>> names;  // template -> the templates its fields name
  for (const auto& [name, node] : doc->templates) {
    World scratch;
    Builder builder(scratch, doc, report);
    scratch.beginBatch();
    builder.createTree(*node, nullptr, "template " + name);
    builder.readFields();
    names[name] = builder.context().templatesNamed;
  }
  // A template that places itself, directly or through others, would place copies for ever.
  std::map<std::string, int> state;  // 1 on the path being walked, 2 done
  std::vector<std::string> path;
  // A depth-first walk. If A places B and B places A, the walk reaches B with the path [A, B],
  // finds A still in state 1 and reports "A" -> "B" -> "A". Finished templates are not walked
  // again, so one that is shared by many costs one visit. A name without a template has an empty
  // list and ends there.
  std::function<void(const std::string&)> walk = [&](const std::string& t) {
    state[t] = 1;
    path.push_back(t);
    for (const std::string& next : names[t]) {
      if (state[next] == 1) {
        std::string loop;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) loop += "\"" + *it + "\" -> ";
        report.errors.push_back(fmt::format("{}: template \"{}\" places a copy of itself: {}\"{}\"", doc->file, next, loop, next));
      } else if (state[next] == 0) {
        walk(next);
      }
    }
    path.pop_back();
    state[t] = 2;
  };
  for (const auto& [name, node] : doc->templates)
    if (state[name] == 0) walk(name);
  return report;
}

SceneTemplate findTemplate(const std::shared_ptr<const SceneDocument>& doc, std::string_view name) {
  // The map's std::less<> lets the name be looked up without making a string. The result shares
  // ownership of the document, which keeps the JSON behind the template alive for as long as the
  // handle exists.
  if (!doc || doc->templates.find(name) == doc->templates.end()) return {};
  return SceneTemplate{std::string(name), doc};
}

SceneObject* instantiate(World& world, const SceneTemplate& t, Transform* parent, std::optional<Vec3> position,
                         std::optional<Quat> rotation) {
  if (!t) {
    log::error("Cannot clone an empty template");
    return nullptr;
  }
  auto it = t.document->templates.find(t.name);
  if (it == t.document->templates.end()) {
    log::error(fmt::format("{}: no template named \"{}\"", t.document->file, t.name));
    return nullptr;
  }
  // Cloning wakes the clone, which may clone further templates at once (markers placing their
  // pieces): a template met again on the way would place copies for ever.
  thread_local std::vector<const json*> cloning;
  // Compares the address of the JSON node and not its name, so templates of the same name in two
  // documents do not clash. The limit of 16 also stops long chains in which no template repeats.
  if (std::find(cloning.begin(), cloning.end(), it->second) != cloning.end() || cloning.size() >= 16) {
    log::error(fmt::format("{}: template \"{}\" places a copy of itself; that copy is not placed", t.document->file, t.name));
    return nullptr;
  }
  cloning.push_back(it->second);
  // Takes the entry off again on every way out, an exception included. It must stay in place past
  // endBatch, since nested clones are made while that call wakes this one.
  struct Leave {
    ~Leave() { cloning.pop_back(); }
  } leave;
  SceneBuildReport report;
  Builder builder(world, t.document, report);
  world.beginBatch();
  SceneObject* root = builder.createTree(*it->second, parent, "");
  if (root) {
    // Done after createTree, so a given position or rotation overrides the template's own, and
    // before endBatch, so the clone wakes in its final place. These are the plain setters, not the
    // local ones that createTree uses for the file's keys.
    if (position) root->transform().setPosition(*position);
    if (rotation) root->transform().setRotation(*rotation);
  }
  builder.readFields();
  world.endBatch();
  // Field faults do not undo the clone: they are logged, and the object is returned with defaults
  // where a value could not be read.
  for (const std::string& e : report.errors) log::error(e);
  return root;
}

}  // namespace eng
