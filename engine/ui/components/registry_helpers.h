#pragma once
// What the interface components need from the registry beyond the engine's own value kinds.
#include "engine/scene/registry.h"
#include "engine/ui/rect.h"
#include "engine/ui/selectable.h"

namespace eng {

// A member the component inherits from its interface class, as a member of the component, so
// that the registry can take it.
template <class Component, class Base, class M>
constexpr M Component::*inherited(M Base::*member) {
  return static_cast<M Component::*>(member);
}

// [x, y, width, height]
std::string readValue(const Json& j, UiRect& out, LoadContext& ctx);

}  // namespace eng
