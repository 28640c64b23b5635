#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The extras that only some shaders read, each known by its name in material files and scene
// fields ("_NoiseStrength") and by a typed handle in code. A name becomes its handle once, when
// a material file or a scene is read, and an unknown name is reported there; drawing never
// looks a property up by its text.
enum class FloatProperty : unsigned char {
  EmissionIntensity,  // "_EmissionIntensity": multiplies the emission colour when given
  NoiseStrength,      // "_NoiseStrength", "_NoiseScale": how the 3D noise shades a surface
  NoiseScale,
  NoiseDriftX,  // "_NoiseDriftX".."Z": the noise's drift, in texture lengths a second
  NoiseDriftY,
  NoiseDriftZ,
  SoftEdge,       // "_SoftEdge": metres over which a surface fades where it meets another
  Density,        // "_Density", "_StartDistance": the fog's
  StartDistance,
  DetailScale,     // "_DetailScale", "_DetailStrength": the main texture again, this many times
  DetailStrength,  // finer, shading the surface by how it differs from its mean colour
};
inline constexpr size_t kFloatProperties = 11;

// The switches of shader features, known to designers by their names ("_EMISSION"...).
enum class MaterialKeyword : unsigned char { Emission, AlphaBlend, AlphaTest, AlphaPremultiply };
inline constexpr size_t kMaterialKeywords = 4;

enum class VolumeProperty : unsigned char {
  Noise3D,  // "_Noise3D": the 3D noise that dust and haze are shaded with
};
inline constexpr size_t kVolumeProperties = 1;

std::string_view nameOf(FloatProperty p);
std::string_view nameOf(VolumeProperty p);
std::optional<FloatProperty> floatPropertyNamed(std::string_view name);
std::optional<VolumeProperty> volumePropertyNamed(std::string_view name);
// For messages: "no float property named "_Glow" (known: _EmissionIntensity, ...)".
std::string unknownFloatProperty(std::string_view name);
std::string unknownVolumeProperty(std::string_view name);

}  // namespace eng
