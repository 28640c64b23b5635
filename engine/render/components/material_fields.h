#pragma once
// A scene field that names a material property holds its typed handle: the name is looked up
// once, as the scene is read, and an unknown one is reported there, naming the field.
#include "engine/render/assets/material_property.h"
#include "engine/scene/registry.h"

namespace eng {

std::string readValue(const Json& j, VolumeProperty& out, LoadContext& ctx);

namespace detail {
template <>
struct KindName<VolumeProperty> {
  static std::string get() { return "3D texture property"; }
};
}  // namespace detail

}  // namespace eng
