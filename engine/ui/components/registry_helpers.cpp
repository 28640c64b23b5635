/*
 * Reads rectangles and colour blocks from JSON, returning an empty string on success and a message
 * on failure.
 */
#include "engine/ui/components/registry_helpers.h"

#include <nlohmann/json.hpp>

namespace eng {

std::string readValue(const Json& j, UiRect& out, LoadContext& ctx) {
  Vec4 v;
  std::string e = readValue(j, v, ctx);
  if (!e.empty()) return e;
  // [10, 20, 100, 50] becomes a minimum corner of (10, 20) and a size of (100, 50).
  out = {{v.x, v.y}, {v.z, v.w}};
  return {};
}

std::string readValue(const Json& j, UiColorBlock& out, LoadContext& ctx) {
  if (!j.is_object()) return "expected an object of colours, found " + detail::describe(j);
  // Edits a copy that starts from the current values: omitted keys keep theirs, and an error part
  // way leaves `out` untouched.
  UiColorBlock block = out;
  struct Entry {
    // Exactly one of the two pointers is set, and it selects the reader used below.
    const char* key;
    Color* color;
    float* number;
  } entries[] = {
      {"normal", &block.normal, nullptr},       {"highlighted", &block.highlighted, nullptr},
      {"pressed", &block.pressed, nullptr},     {"selected", &block.selected, nullptr},
      {"disabled", &block.disabled, nullptr},   {"colorMultiplier", nullptr, &block.colorMultiplier},
      {"fadeDuration", nullptr, &block.fadeDuration},
  };
  for (auto it = j.begin(); it != j.end(); ++it) {
    const Entry* entry = nullptr;
    for (const Entry& e : entries)
      if (it.key() == e.key) entry = &e;
    if (!entry) return "unknown colour \"" + it.key() + "\"";
    std::string e = entry->color ? readValue(*it, *entry->color, ctx) : readValue(*it, *entry->number, ctx);
    if (!e.empty()) return it.key() + ": " + e;
  }
  out = block;
  return {};
}

}  // namespace eng
