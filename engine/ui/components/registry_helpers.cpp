/*
 * Reads rectangles from JSON and describes the fields of a colour block to the registry.
 */
#include "engine/ui/components/registry_helpers.h"

namespace eng {

std::string readValue(const Json& j, UiRect& out, LoadContext& ctx) {
  Vec4 v;
  std::string e = readValue(j, v, ctx);
  if (!e.empty()) return e;
  // Reached only without an error, so a failed read leaves out untouched; [10, 20, 300, 40] gives
  // min (10, 20) and size (300, 40).
  out = {{v.x, v.y}, {v.z, v.w}};
  return {};
}

void UiColorBlock::describe(RecordBuilder<UiColorBlock>& r) {
  r.field("normal", &UiColorBlock::normal);
  r.field("highlighted", &UiColorBlock::highlighted);
  r.field("pressed", &UiColorBlock::pressed);
  r.field("selected", &UiColorBlock::selected);
  r.field("disabled", &UiColorBlock::disabled);
  r.field("colorMultiplier", &UiColorBlock::colorMultiplier).atLeast(0);
  r.field("fadeDuration", &UiColorBlock::fadeDuration).atLeast(0);
}

}  // namespace eng
