/*
 * Looks up component types and their named operations, and turns JSON values from a scene into C++
 * values. The lookups are linear scans by name or C++ type, and they return pointers into the
 * containers that hold the descriptions. The readers share one contract: the returned string is
 * empty on success and otherwise holds the message, and the scalar, vector and reference readers
 * write `out` only when the value was accepted. Reading an operation binding joins the two halves:
 * it resolves an object, finds a component on it, then looks the operation up in the registry, so
 * the type must already be registered.
 */
#include "engine/scene/registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/load_context.h"
#include "engine/scene/scene_loader.h"

namespace eng {

// The result points into `fields`, so it is good only while this type lives and its field list
// does not change. Null means no field has that name.
const FieldInfo* ComponentType::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* ComponentType::operation(std::string_view n) const {
  for (auto& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

Registry& Registry::instance() {
  // Built on the first call, so types registered during static initialisation, as
  // ENG_REGISTER_HERE does, find a registry that already exists.
  static Registry r;
  return r;
}

void Registry::add(ComponentType type) {
  for (auto& t : types_)
    if (t.name == type.name) {
      log::error(fmt::format("Component type \"{}\" is registered twice", type.name));
      return;
    }
  types_.push_back(std::move(type));
}

// The pointer refers to an element of `types_`; registering another type can move the elements, so
// don't hold it across a registration.
const ComponentType* Registry::find(std::string_view name) const {
  for (auto& t : types_)
    if (t.name == name) return &t;
  return nullptr;
}

const ComponentType* Registry::find(std::type_index cppType) const {
  for (auto& t : types_)
    if (t.cppType == cppType) return &t;
  return nullptr;
}

std::unique_ptr<Component> Registry::make(std::string_view name) const {
  const ComponentType* t = find(name);
  return t ? t->make() : nullptr;
}

// Finds the type by the component's own type name, then the operation by name, on each call. An
// OperationBinding keeps the operation it found and skips both lookups.
bool Registry::invoke(Component& c, std::string_view operation, const Argument& arg) const {
  const ComponentType* t = typeOf(c);
  const OperationInfo* op = t ? t->operation(operation) : nullptr;
  if (!op) return false;
  op->invoke(c, arg);
  return true;
}

void OperationBinding::invoke() const {
  Component* c = target.get();
  // A binding that was never filled, or whose target yields null, does nothing.
  if (!c || !operation) return;
  operation->invoke(*c, argument);
}

// ---- value readers ----------------------------------------------------------------------

namespace detail {
// The header includes just the forward declarations of the JSON library, so its templates inspect
// values through these small functions, whose bodies need the full type.
bool isArray(const Json& j) { return j.is_array(); }
size_t arraySize(const Json& j) { return j.size(); }
// Throws when `i` is past the end; callers keep it below arraySize.
const Json& arrayAt(const Json& j, size_t i) { return j.at(i); }
bool isString(const Json& j) { return j.is_string(); }
bool isNull(const Json& j) { return j.is_null(); }
// Throws when the value is not a string, so callers test isString or isNull first.
std::string asString(const Json& j) { return j.get<std::string>(); }

std::string describe(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    // The three ways the library stores a number read as one kind in messages.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "something else";
  }
}

SceneObject* resolveObject(LoadContext& ctx, const Json& j, std::string& error) {
  if (!j.is_string()) {
    error = "expected the name or path of an object, found " + describe(j);
    return nullptr;
  }
  return ctx.resolve(j.get<std::string>(), error);
}

// Demangles the C++ name and cuts everything up to the last "::", so `eng::AudioPlayer` becomes
// `AudioPlayer`. When demangling fails, the raw name goes through the same cut.
std::string typeName(const std::type_info& type) {
  int status = 0;
  char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && d ? d : type.name();
  // The demangler allocates its result with malloc, so it is released with free, after the copy
  // into `name`; a null pointer is fine here.
  std::free(d);
  // Scene files know a type by its own name, whatever namespace holds it.
  if (const size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

void componentMissing(std::string& error, const SceneObject& o, const std::type_info& type) {
  // The type a Ref asks for may not be registered itself, a base class for instance; its demangled
  // name then stands in.
  const ComponentType* t = Registry::instance().find(std::type_index(type));
  error = fmt::format("object \"{}\" has no {}", o.path(), t ? t->name : typeName(type));
}

bool forEachMember(const Json& j, const std::function<void(const std::string&, const Json&)>& each) {
  if (!j.is_object()) return false;
  for (auto it = j.begin(); it != j.end(); ++it) each(it.key(), it.value());
  return true;
}

bool hasMember(const Json& j, const std::string& key) { return j.is_object() && j.contains(key); }

std::string numberText(double v) { return log::num(v); }

TypeCheck orderedCheck(std::string low, std::string high) {
  return [low = std::move(low), high = std::move(high)](Component& c, const ComponentType& type) -> std::string {
    const FieldInfo* lo = type.field(low);
    const FieldInfo* hi = type.field(high);
    // Only arithmetic and enum fields get a `number` function, so a misspelt name or a field of
    // another kind is reported here and not called.
    if (!lo || !hi || !lo->number || !hi->number) return fmt::format("no number fields \"{}\" and \"{}\" to keep in order", low, high);
    // Taken before the defaults are copied back, so the message shows the values the scene gave.
    // Equal limits pass: 3 and 3 is fine, 5 and 3 is not.
    const double a = lo->number(c), b = hi->number(c);
    if (a <= b) return {};
    // A newly made component carries the defaults. Both fields are restored, since resetting one
    // alone could leave it out of order with the other.
    const std::unique_ptr<Component> fresh = type.make();
    lo->copy(c, *fresh);
    hi->copy(c, *fresh);
    return fmt::format("field \"{}\" ({}) must not be above field \"{}\" ({}); both keep their defaults", low, numberText(a),
                       high, numberText(b));
  };
}
}  // namespace detail

std::string readValue(const Json& j, bool& out, LoadContext&) {
  if (!j.is_boolean()) return "expected true or false, found " + detail::describe(j);
  out = j.get<bool>();
  return {};
}

std::string readValue(const Json& j, int& out, LoadContext&) {
  if (j.is_number_integer() || j.is_number_unsigned()) {
    out = j.get<int>();
    return {};
  }
  // A float counts as an integer when the round trip through int changes nothing: 3.0 is read as
  // 3, while 3.5 is refused.
  if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<int>(j.get<double>()))) {
    out = static_cast<int>(j.get<double>());
    return {};
  }
  return "expected an integer, found " + detail::describe(j);
}

std::string readValue(const Json& j, float& out, LoadContext&) {
  if (!j.is_number()) return "expected a number, found " + detail::describe(j);
  out = j.get<float>();
  return {};
}

std::string readValue(const Json& j, double& out, LoadContext&) {
  if (!j.is_number()) return "expected a number, found " + detail::describe(j);
  out = j.get<double>();
  return {};
}

std::string readValue(const Json& j, std::string& out, LoadContext&) {
  if (j.is_null()) {  // a text left blank
    out.clear();
    return {};
  }
  if (!j.is_string()) return "expected a string, found " + detail::describe(j);
  out = j.get<std::string>();
  return {};
}

namespace {
// Checks the length and every item before the first write, so a bad list leaves `out` untouched.
// Callers pass the address of `x`, which relies on the components lying next to each other in
// memory.
std::string readFloats(const Json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n || !std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_number(); }))
    return fmt::format("expected a list of {} numbers, found {}", n, detail::describe(j));
  for (size_t i = 0; i < n; ++i) out[i] = j[i].get<float>();
  return {};
}
}  // namespace

std::string readValue(const Json& j, Vec2& out, LoadContext&) { return readFloats(j, &out.x, 2); }
std::string readValue(const Json& j, Vec3& out, LoadContext&) { return readFloats(j, &out.x, 3); }
std::string readValue(const Json& j, Vec4& out, LoadContext&) { return readFloats(j, &out.x, 4); }

std::string readValue(const Json& j, Quat& out, LoadContext&) {
  // The three angles go into a local first and are converted only when all were read.
  Vec3 e;
  std::string error = readFloats(j, &e.x, 3);
  if (error.empty()) out = eulerToQuat(e);
  return error;
}

std::string readValue(const Json& j, Color& out, LoadContext&) {
  // [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // The digit test has to come before std::stoi, which throws on text with no leading hex digit
    // and would accept a sign or a space.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      // Two hex digits become a fraction of 255: "#FF8000" gives 1, 128/255 (about 0.502) and 0,
      // with alpha 1 because there is no fourth pair.
      auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.f; };
      out = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f);
      return {};
    }
    return "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"";
  }
  // The last 1 is the alpha that a list of three numbers ends up with.
  float v[4] = {1, 1, 1, 1};
  if (j.is_array() && j.size() == 3) {
    std::string e = readFloats(j, v, 3);
    if (!e.empty()) return e;
  } else {
    std::string e = readFloats(j, v, 4);
    // Replaces the message of readFloats, which would name only the list of four.
    if (!e.empty()) return "expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"";
  }
  out = Color(v[0], v[1], v[2], v[3]);
  return {};
}

std::string readValue(const Json& j, Ref<SceneObject>& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = Ref<SceneObject>();
    return {};
  }
  std::string error;
  SceneObject* o = detail::resolveObject(ctx, j, error);
  if (!o) return error;
  out = Ref<SceneObject>(o);
  return {};
}

// Null clears the template; a name that is not found in the scene document leaves `out` as it was.
std::string readValue(const Json& j, SceneTemplate& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = SceneTemplate();
    return {};
  }
  if (!j.is_string()) return "expected the name of a template, found " + detail::describe(j);
  SceneTemplate t = findTemplate(ctx.document, j.get<std::string>());
  if (!t) return "no template named \"" + j.get<std::string>() + "\" in this scene";
  out = std::move(t);
  return {};
}

// Keeps the JSON type: 1 is stored as an int and 1.0 as a float. The conversion to the method's
// parameter type happens at the call, in argumentAs.
std::string readValue(const Json& j, Argument& out, LoadContext&) {
  if (j.is_null()) out = std::monostate{};
  else if (j.is_boolean()) out = j.get<bool>();
  else if (j.is_number_integer() || j.is_number_unsigned()) out = j.get<int>();
  else if (j.is_number_float()) out = j.get<float>();
  else if (j.is_string()) out = j.get<std::string>();
  else return "expected a bool, number or string argument, found " + detail::describe(j);
  return {};
}

std::string readValue(const Json& j, OperationBinding& out, LoadContext& ctx) {
  // These keys must be known to exist before the lookups below, because operator[] on a const
  // object requires the key to be there.
  if (!j.is_object() || !j.contains("object") || !j.contains("component") || !j.contains("operation"))
    return "expected {\"object\": ..., \"component\": ..., \"operation\": ...}";
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "object" && it.key() != "component" && it.key() != "operation" && it.key() != "argument")
      return "unknown key \"" + it.key() + "\" in an operation binding";
  std::string error;
  SceneObject* o = detail::resolveObject(ctx, j["object"], error);
  if (!o) return error;
  if (!j["component"].is_string() || !j["operation"].is_string()) return "component and operation must be strings";
  const std::string type = j["component"].get<std::string>();
  const std::string opName = j["operation"].get<std::string>();
  Component* target = nullptr;
  // Matches the registered type name exactly, so a base class name finds nothing; with several
  // components of one type, the first is bound.
  for (auto& c : o->components())
    if (c->typeName() == type) {
      target = c.get();
      break;
    }
  if (!target) return fmt::format("object \"{}\" has no {}", o->path(), type);
  const ComponentType* t = Registry::instance().find(type);
  const OperationInfo* op = t ? t->operation(opName) : nullptr;
  if (!op) return fmt::format("operation \"{}\" does not exist on {}", opName, type);
  Argument arg;
  if (j.contains("argument")) {
    std::string e = readValue(j["argument"], arg, ctx);
    if (!e.empty()) return e;
  }
  // A null argument reads as monostate and counts as none. The opposite case is let through: an
  // operation that takes an argument but gets none receives a default from argumentAs, such as 0
  // or an empty string.
  if (op->argumentKind.empty() && !std::holds_alternative<std::monostate>(arg))
    return fmt::format("operation \"{}\" of {} takes no argument", opName, type);
  // `out` is filled only after every check has passed, so a failed read never leaves a half-made
  // binding. `op` points into the registry, which must outlive the binding.
  out.target = Ref<Component>(target);
  out.operation = op;
  out.argument = std::move(arg);
  out.description = fmt::format("{}.{}.{}", o->name(), type, opName);
  return {};
}

}  // namespace eng
