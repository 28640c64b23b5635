#pragma once
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/gradient.h"
#include "engine/core/math.h"
#include "engine/scene/field_rules.h"
#include "engine/scene/scene_template.h"

namespace eng {

using Json = nlohmann::json;

class LoadContext;

// The argument of a named operation, as a button binding or an animation event gives it.
using Argument = std::variant<std::monostate, int, float, std::string, bool>;

// One tunable field of a component (Owner = Component) or of a record.
template <class Owner>
struct BasicField {
  std::string name;
  std::string kind;  // for messages: "int", "list of float", "list of SurfaceSound"...
  // Reads and checks the value; returns an error message, empty on success. A value that is
  // unreadable or outside the field's rules leaves the field as it was.
  std::function<std::string(Owner&, const Json&, LoadContext&)> read;
  // For a number field: its value, so that rules between fields can compare it.
  std::function<double(const Owner&)> number;
  // Copies this field's value from another instance: puts a default back.
  std::function<void(Owner&, const Owner&)> copy;
  // Whether a scene must give it.
  std::function<bool()> required;
  // For a field that names content the scene needs: what is wrong with the content a value
  // names (empty when it is there, or the field names none). Safe on the loader's worker.
  std::function<std::string(const Json&)> contentProblem;
};
using FieldInfo = BasicField<Component>;
struct ComponentType;
// A rule between fields, run once all of a component's fields are read.
using TypeCheck = std::function<std::string(Component&, const ComponentType&)>;

struct OperationInfo {
  std::string name;
  std::string argumentKind;  // empty: takes no argument
  std::function<void(Component&, const Argument&)> invoke;
};

struct ComponentType {
  std::string name;
  std::type_index cppType = std::type_index(typeid(void));
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::vector<TypeCheck> checks;
  std::vector<TypeCheck> warnings;  // the same, only worth a warning
  // Content the type needs whatever its fields say (the exit's closing scene): what is missing.
  std::vector<std::function<std::string()>> needs;
  std::vector<OperationInfo> operations;
  const FieldInfo* field(std::string_view n) const;
  const OperationInfo* operation(std::string_view n) const;
};

// Every component type that scenes can name, with its tunable fields and named operations,
// declared once next to the class (see ENG_COMPONENT) and named once in its folder's
// `components.def`. The scene loader, button bindings and animation events all go through it.
class Registry {
 public:
  static Registry& instance();
  // Refuses a type whose name is taken and says so; empty on success.
  std::string add(ComponentType type);
  const ComponentType* find(std::string_view name) const;
  const ComponentType* typeOf(const Component& c) const { return find(c.typeName()); }
  const ComponentType* find(std::type_index cppType) const;
  std::unique_ptr<Component> make(std::string_view name) const;
  // Calls a named operation; false (and nothing happens) when the component has none by that name.
  bool invoke(Component& c, std::string_view operation, const Argument& arg = {}) const;
  const std::vector<ComponentType>& types() const { return types_; }

 private:
  std::vector<ComponentType> types_;
};

// A named operation of a component elsewhere in the scene, bound in the scene file:
// {"object": "Manager", "component": "ManagerGame", "operation": "Retry", "argument": 1}.
struct OperationBinding {
  Ref<Component> target;
  const OperationInfo* operation = nullptr;
  Argument argument;
  std::string description;  // "Manager.ManagerGame.Retry", for messages
  void invoke() const;
};

// ---- records --------------------------------------------------------------------------------
// A record is a small struct that scenes write as an object inside a component's field, most
// often as a list (the activation zones of a manager, the surface sounds of the footsteps).
// It declares its fields once, like a component, with a static `describe`:
//
//   struct SurfaceSound {
//     std::string surfaceTag;
//     std::shared_ptr<AudioClip> footstepsLoop;
//     static void describe(eng::RecordBuilder<SurfaceSound>& r);
//   };
//   void SurfaceSound::describe(RecordBuilder<SurfaceSound>& r) {
//     r.field("surfaceTag", &SurfaceSound::surfaceTag).notEmpty();
//     r.field("footstepsLoop", &SurfaceSound::footstepsLoop);
//   }
//
// A component then takes `std::vector<SurfaceSound>` (or a single SurfaceSound) like any field.
// Every key is read with the same readers and rules as a component's fields; an unknown key
// or a bad value is reported as `item 2: "surfaceTag": ...` and that one field keeps its
// default, while the rest of the record and of the list is still read.

template <class R>
class RecordBuilder;

template <class R>
concept Record = requires(RecordBuilder<R>& b) { R::describe(b); };

template <class R>
struct RecordType {
  std::string name;
  std::vector<BasicField<R>> fields;
  static const RecordType& get();
};

// ---- reading field values ----------------------------------------------------------------
// One overload per kind of value; an error message comes back, empty on success.

std::string readValue(const Json& j, bool& out, LoadContext&);
std::string readValue(const Json& j, int& out, LoadContext&);
std::string readValue(const Json& j, float& out, LoadContext&);
std::string readValue(const Json& j, double& out, LoadContext&);
std::string readValue(const Json& j, std::string& out, LoadContext&);
std::string readValue(const Json& j, Vec2& out, LoadContext&);
std::string readValue(const Json& j, Vec3& out, LoadContext&);
std::string readValue(const Json& j, Vec4& out, LoadContext&);
std::string readValue(const Json& j, Color& out, LoadContext&);
std::string readValue(const Json& j, Quat& out, LoadContext&);  // Euler angles in degrees
std::string readValue(const Json& j, Ref<SceneObject>& out, LoadContext&);
std::string readValue(const Json& j, SceneTemplate& out, LoadContext&);
std::string readValue(const Json& j, OperationBinding& out, LoadContext&);
std::string readValue(const Json& j, Argument& out, LoadContext&);
// A curve: a list of keys [time, value] (flat tangents) or [time, value, inTangent, outTangent].
std::string readValue(const Json& j, Curve& out, LoadContext&);
// A gradient:
//   {"mode": "blend", "colorKeys": [{"time": 0, "color": "#00FF00"}, {"time": 1, "color": [1, 0, 0]}],
//    "alphaKeys": [{"time": 0, "alpha": 1}]}
// "mode" (blend or fixed) and either list may be left out.
std::string readValue(const Json& j, Gradient& out, LoadContext& ctx);

namespace detail {
bool isArray(const Json& j);
size_t arraySize(const Json& j);
const Json& arrayAt(const Json& j, size_t i);
bool isString(const Json& j);
bool isNull(const Json& j);
std::string asString(const Json& j);
std::string describe(const Json& j);  // "a number", "an object"... for messages
SceneObject* resolveObject(LoadContext& ctx, const Json& j, std::string& error);
std::string typeName(const std::type_info& type);  // demangled
// Calls `each` for every key of an object; false when `j` is not an object.
bool forEachMember(const Json& j, const std::function<void(const std::string&, const Json&)>& each);
bool hasMember(const Json& j, const std::string& key);
void componentMissing(std::string& error, const SceneObject& o, const std::type_info& type);
TypeCheck orderedCheck(std::string low, std::string high);

template <class T>
struct KindName {
  static std::string get() {
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_same_v<T, int>) return "int";
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return "float";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (std::is_same_v<T, Vec2>) return "vector of 2";
    else if constexpr (std::is_same_v<T, Vec3>) return "vector of 3";
    else if constexpr (std::is_same_v<T, Vec4>) return "vector of 4";
    else if constexpr (std::is_same_v<T, Color>) return "colour";
    else if constexpr (std::is_same_v<T, Quat>) return "rotation";
    else if constexpr (std::is_enum_v<T>) return "int";
    else if constexpr (std::is_same_v<T, OperationBinding>) return "operation binding";
    else if constexpr (std::is_same_v<T, SceneTemplate>) return "template";
    else if constexpr (Record<T>) return RecordType<T>::get().name;
    else return "value";
  }
};
template <class T>
struct KindName<std::vector<T>> {
  static std::string get() { return "list of " + KindName<T>::get(); }
};
template <class T>
struct KindName<Ref<T>> {
  static std::string get() { return "reference"; }
};
template <class T>
struct KindName<std::shared_ptr<T>> {
  static std::string get() { return "asset name"; }
};
}  // namespace detail

// Enumerations are stored as their index.
template <class E>
  requires std::is_enum_v<E>
std::string readValue(const Json& j, E& out, LoadContext& ctx) {
  int v = 0;
  std::string e = readValue(j, v, ctx);
  if (e.empty()) out = static_cast<E>(v);
  return e;
}

// A reference to a component on a named object.
template <class T>
  requires std::is_base_of_v<Component, T>
std::string readValue(const Json& j, Ref<T>& out, LoadContext& ctx) {
  if (detail::isNull(j)) {
    out = Ref<T>();
    return {};
  }
  std::string error;
  SceneObject* o = detail::resolveObject(ctx, j, error);
  if (!o) return error;
  T* c = o->getComponent<T>();
  if (!c) {
    detail::componentMissing(error, *o, typeid(T));
    return error;
  }
  out = Ref<T>(c);
  return {};
}

// An asset by name, found through its module's finder.
template <class A>
std::string readValue(const Json& j, std::shared_ptr<A>& out, LoadContext&) {
  if (detail::isNull(j)) {
    out.reset();
    return {};
  }
  if (!detail::isString(j)) return "expected an asset name, found " + detail::describe(j);
  const std::string name = detail::asString(j);
  out = Assets<A>::find(name);
  if (!out) return "no asset named \"" + name + "\"";
  return {};
}

template <Record R>
std::string readValue(const Json& j, R& out, LoadContext& ctx) {
  const RecordType<R>& type = RecordType<R>::get();
  std::string errors;
  auto add = [&](const std::string& key, const std::string& e) {
    errors += (errors.empty() ? "\"" : "; \"") + key + "\": " + e;
  };
  const bool isObject = detail::forEachMember(j, [&](const std::string& key, const Json& value) {
    for (const BasicField<R>& f : type.fields)
      if (f.name == key) {
        if (std::string e = f.read(out, value, ctx); !e.empty()) add(key, e);
        return;
      }
    add(key, "not a field of " + type.name);
  });
  if (!isObject) return "expected an object with the fields of " + type.name + ", found " + detail::describe(j);
  for (const BasicField<R>& f : type.fields)
    if (f.required() && !detail::hasMember(j, f.name)) add(f.name, "must be given");
  return errors;
}

template <class T>
std::string readValue(const Json& j, std::vector<T>& out, LoadContext& ctx) {
  if (!detail::isArray(j)) return "expected a list, found " + detail::describe(j);
  std::vector<T> values(detail::arraySize(j));
  std::string errors;
  for (size_t i = 0; i < values.size(); ++i) {
    std::string e = readValue(detail::arrayAt(j, i), values[i], ctx);
    if (e.empty()) continue;
    if (!errors.empty()) errors += "; ";
    errors += "item " + std::to_string(i) + ": " + e;
    // A record with a bad field keeps that field's default and stays; any other bad item
    // leaves the whole list as it was.
    if constexpr (!Record<T>) return errors;
  }
  out = std::move(values);
  return errors;
}

// ---- declaring fields -----------------------------------------------------------------------

namespace detail {
template <class M>
constexpr bool kPartial = Record<M>;

// How a field of assets checks that what it names can be found.
template <class A>
std::function<std::string(const Json&)> contentOf(std::shared_ptr<A>*) {
  return [](const Json& j) -> std::string {
    if (!isString(j)) return {};
    const std::string name = asString(j);
    return Assets<A>::find(name) ? std::string() : "no asset named \"" + name + "\" can be read";
  };
}
template <class A>
std::function<std::string(const Json&)> contentOf(std::vector<std::shared_ptr<A>>*) {
  return [](const Json& j) -> std::string {
    if (!isArray(j)) return {};
    for (size_t i = 0; i < arraySize(j); ++i)
      if (std::string e = contentOf(static_cast<std::shared_ptr<A>*>(nullptr))(arrayAt(j, i)); !e.empty()) return e;
    return {};
  };
}
template <class M>
constexpr bool kPartial<std::vector<M>> = Record<M>;

// `Base` is what the reader is handed (Component for components), `Owner` the class that has
// the member.
template <class Base, class Owner, class M>
BasicField<Base> makeField(std::string name, M Owner::*member, std::shared_ptr<FieldRules<M>> rules) {
  BasicField<Base> f;
  f.name = std::move(name);
  f.kind = KindName<M>::get();
  f.read = [member, rules](Base& owner, const Json& j, LoadContext& ctx) {
    M& field = static_cast<Owner&>(owner).*member;
    M value = field;
    if (std::string e = readValue(j, value, ctx); !e.empty()) {
      // Records keep what was good in them and report the rest.
      if constexpr (kPartial<M>) field = std::move(value);
      return e;
    }
    if (std::string bad = rules->test(value); !bad.empty()) return bad;
    field = std::move(value);
    return std::string();
  };
  if constexpr (std::is_arithmetic_v<M> || std::is_enum_v<M>)
    f.number = [member](const Base& owner) { return static_cast<double>(static_cast<const Owner&>(owner).*member); };
  f.copy = [member](Base& to, const Base& from) { static_cast<Owner&>(to).*member = static_cast<const Owner&>(from).*member; };
  f.required = [rules] { return rules->isRequired(); };
  f.contentProblem = [rules](const Json& j) -> std::string {
    if (!rules->isContent()) return {};
    if constexpr (std::is_same_v<M, std::string>) {
      return isString(j) ? rules->test(asString(j)) : std::string();
    } else if constexpr (requires { contentOf(static_cast<M*>(nullptr)); }) {
      return contentOf(static_cast<M*>(nullptr))(j);
    } else {
      return {};
    }
  };
  return f;
}
}  // namespace detail

template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordType<R>& type) : type_(type) {}
  template <class M>
  FieldRules<M>& field(std::string name, M R::*member) {
    auto rules = std::make_shared<FieldRules<M>>();
    type_.fields.push_back(detail::makeField<R, R, M>(std::move(name), member, rules));
    return *rules;
  }

 private:
  RecordType<R>& type_;
};

template <class R>
const RecordType<R>& RecordType<R>::get() {
  static const RecordType type = [] {
    RecordType t;
    t.name = detail::typeName(typeid(R));
    RecordBuilder<R> builder(t);
    R::describe(builder);
    return t;
  }();
  return type;
}

// ---- declaring a type ----------------------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class M>
  FieldRules<M>& field(std::string name, M T::*member) {
    auto rules = std::make_shared<FieldRules<M>>();
    type_.fields.push_back(detail::makeField<Component, T, M>(std::move(name), member, rules));
    return *rules;
  }
  // A field that a base class declares (a record or switch the component shares with others).
  template <class M, class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>)
  FieldRules<M>& field(std::string name, M B::*member) {
    return field(std::move(name), static_cast<M T::*>(member));
  }

  // A rule the scene checker and the loader apply once every field of the scene is read: `rule`
  // says what is wrong with the component as the scene set it up (empty when nothing is). Only
  // reported: what a component does about it at run time is its own.
  TypeBuilder& rule(std::function<std::string(const T&)> rule) {
    type_.checks.push_back([rule = std::move(rule)](Component& c, const ComponentType&) { return rule(static_cast<const T&>(c)); });
    return *this;
  }
  // Content the component needs whatever the scene says: `problem` says what is missing.
  TypeBuilder& needs(std::function<std::string()> problem) {
    type_.needs.push_back(std::move(problem));
    return *this;
  }
  // The same for what is only likely a mistake: a warning, and the scene still passes.
  TypeBuilder& warning(std::function<std::string(const T&)> rule) {
    type_.warnings.push_back([rule = std::move(rule)](Component& c, const ComponentType&) { return rule(static_cast<const T&>(c)); });
    return *this;
  }

  // Two number fields that must not be in the wrong order (a lower and an upper limit). When
  // they are, both are reported and both keep their defaults.
  TypeBuilder& ordered(std::string low, std::string high) {
    type_.checks.push_back(detail::orderedCheck(std::move(low), std::move(high)));
    return *this;
  }

  TypeBuilder& op(std::string name, void (T::*method)()) {
    type_.operations.push_back({std::move(name), {}, [method](Component& c, const Argument&) { (static_cast<T&>(c).*method)(); }});
    return *this;
  }

  template <class A>
  TypeBuilder& op(std::string name, void (T::*method)(A)) {
    using Arg = std::decay_t<A>;
    type_.operations.push_back({std::move(name), detail::KindName<Arg>::get(), [method](Component& c, const Argument& a) {
                                  (static_cast<T&>(c).*method)(argumentAs<Arg>(a));
                                }});
    return *this;
  }

  template <class A>
  static A argumentAs(const Argument& a) {
    if constexpr (std::is_same_v<A, std::string>) {
      if (auto* s = std::get_if<std::string>(&a)) return *s;
      return {};
    } else if constexpr (std::is_same_v<A, bool>) {
      if (auto* b = std::get_if<bool>(&a)) return *b;
      if (auto* i = std::get_if<int>(&a)) return *i != 0;
      return false;
    } else {
      if (auto* i = std::get_if<int>(&a)) return static_cast<A>(*i);
      if (auto* f = std::get_if<float>(&a)) return static_cast<A>(*f);
      if (auto* b = std::get_if<bool>(&a)) return static_cast<A>(*b);
      return A{};
    }
  }

 private:
  ComponentType& type_;
};

template <class T>
ComponentType describedType(const char* name, void (*describe)(TypeBuilder<T>&)) {
  ComponentType type;
  type.name = name;
  type.cppType = std::type_index(typeid(T));
  type.make = [n = std::string(name)]() -> std::unique_ptr<Component> {
    auto c = std::make_unique<T>();
    c->setTypeName(n);
    return c;
  };
  TypeBuilder<T> builder(type);
  describe(builder);
  return type;
}

// What a registration list does with each type: a name that is taken stops the program at once,
// with a message naming the type, before any scene could be read with the wrong one.
void registerType(Registry& registry, ComponentType type);

// The engine's own types, every module's `components.def`, and the finders of the assets that
// scene files name (clips, meshes, materials, textures, animator controllers); every scene read
// from then on builds its navigation mesh.
void registerEngine(Registry& registry);

}  // namespace eng

// Declares a component type, next to its class, in its .cpp file:
//   ENG_COMPONENT(AudioPlayer) { t.field("selectedAudioIndex", &AudioPlayer::selectedAudioIndex); }
// and defines `engRegister_AudioPlayer`, which the folder's `components.def` calls through
// ENG_REGISTER(AudioPlayer). A listed type without its declaration fails to link, naming it.
#define ENG_COMPONENT(Type)                                                                 \
  static void engDescribe##Type(::eng::TypeBuilder<Type>& t);                              \
  void engRegister_##Type(::eng::Registry& registry) {                                     \
    ::eng::registerType(registry, ::eng::describedType<Type>(#Type, &engDescribe##Type));  \
  }                                                                                         \
  static void engDescribe##Type([[maybe_unused]] ::eng::TypeBuilder<Type>& t)

// For a type that only a test declares: registers it as the program starts, as a list would.
#define ENG_REGISTER_HERE(Type)                                                             \
  [[maybe_unused]] static const bool engRegisteredHere##Type =                             \
      (engRegister_##Type(::eng::Registry::instance()), true)
