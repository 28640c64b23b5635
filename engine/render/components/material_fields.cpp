/*
 * Turns a JSON string into a typed property handle; an empty result means success, and on an error
 * text the output is left untouched.
 */
#include "engine/render/components/material_fields.h"

namespace eng {

std::string readValue(const Json& j, VolumeProperty& out, LoadContext&) {
  if (!detail::isString(j)) return "expected a property name, found " + detail::describe(j);
  const std::string name = detail::asString(j);
  const std::optional<VolumeProperty> property = volumePropertyNamed(name);
  if (!property) return unknownVolumeProperty(name);
  out = *property;
  return {};
}

}  // namespace eng
