/*
 * Translates property handles to their text names and back. Each name table follows the order of
 * its enum, so a handle's number is its index: naming is one array read, and finding scans the
 * table and casts the matching index to the handle. The error messages list the same tables, so
 * they follow when a name is added.
 */
#include "engine/render/assets/material_property.h"

#include <array>

namespace eng {
namespace {

// Keep the order of the enum, since nothing checks it. Too few names would still compile and leave
// the last ones empty.
constexpr std::array<std::string_view, kFloatProperties> kFloatNames = {
    "_EmissionIntensity", "_NoiseStrength", "_NoiseScale", "_NoiseDriftX", "_NoiseDriftY",
    "_NoiseDriftZ",       "_SoftEdge",      "_Density",    "_StartDistance", "_DetailScale", "_DetailStrength",
};
constexpr std::array<std::string_view, kVolumeProperties> kVolumeNames = {"_Noise3D"};
// Each check must name the last enumerator: DetailStrength is 10, so the count must be 11.
static_assert(static_cast<size_t>(FloatProperty::DetailStrength) + 1 == kFloatProperties);
static_assert(static_cast<size_t>(VolumeProperty::Noise3D) + 1 == kVolumeProperties);
static_assert(static_cast<size_t>(MaterialKeyword::AlphaPremultiply) + 1 == kMaterialKeywords);

template <class P, size_t N>
std::optional<P> named(const std::array<std::string_view, N>& names, std::string_view name) {
  // The match is exact, including case and the leading underscore.
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<P>(i);
  return std::nullopt;
}

template <size_t N>
std::string unknown(const char* kind, const std::array<std::string_view, N>& names, std::string_view name) {
  std::string known;
  for (std::string_view n : names) known += (known.empty() ? "" : ", ") + std::string(n);
  return "no " + std::string(kind) + " property named \"" + std::string(name) + "\" (known: " + known + ")";
}

}  // namespace

std::string_view nameOf(FloatProperty p) { return kFloatNames[static_cast<size_t>(p)]; }
std::string_view nameOf(VolumeProperty p) { return kVolumeNames[static_cast<size_t>(p)]; }

std::optional<FloatProperty> floatPropertyNamed(std::string_view name) { return named<FloatProperty>(kFloatNames, name); }
std::optional<VolumeProperty> volumePropertyNamed(std::string_view name) {
  return named<VolumeProperty>(kVolumeNames, name);
}

std::string unknownFloatProperty(std::string_view name) { return unknown("float", kFloatNames, name); }
std::string unknownVolumeProperty(std::string_view name) { return unknown("3D texture", kVolumeNames, name); }

}  // namespace eng
