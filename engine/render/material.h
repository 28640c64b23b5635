#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/texture.h"

namespace eng {

// How a material is shaded. Lit takes the scene's lights; Unlit shows its colour and texture
// as they are; Particle is unlit and tinted per particle; Fog describes the fog of the
// pipeline's full-screen features: how thick it is and where it begins.
enum class Shading { Lit, Unlit, Particle, Fog };

enum class BlendFactor { Zero, One, SrcAlpha, OneMinusSrcAlpha };

// What a surface looks like. Renderers share materials; a renderer that changes its own
// look works on a copy (see clone()).
class Material {
 public:
  // Queue values: opaque things first, then alpha-tested, then transparent ones back to front.
  static constexpr int kOpaqueQueue = 2000;
  static constexpr int kTransparentQueue = 3000;
  // The keywords that switch shader features, named as designers know them.
  static constexpr std::string_view kEmissionKeyword = "_EMISSION";
  static constexpr std::string_view kAlphaBlendKeyword = "_ALPHABLEND_ON";
  static constexpr std::string_view kAlphaTestKeyword = "_ALPHATEST_ON";
  static constexpr std::string_view kAlphaPremultiplyKeyword = "_ALPHAPREMULTIPLY_ON";
  // Property names that scenes and effects use to reach the fields below.
  static constexpr std::string_view kColorProperty = "_Color";
  static constexpr std::string_view kMainTexProperty = "_MainTex";
  static constexpr std::string_view kEmissionColorProperty = "_EmissionColor";
  // Optional; when a material has it, the renderer multiplies the emission colour by it.
  static constexpr std::string_view kEmissionIntensityProperty = "_EmissionIntensity";
  // The 3D noise that dust and haze take, how strong and how large it is, and how many of its
  // lengths it drifts a second along each axis.
  static constexpr std::string_view kNoiseTextureProperty = "_Noise3D";
  static constexpr std::string_view kNoiseStrengthProperty = "_NoiseStrength";
  static constexpr std::string_view kNoiseScaleProperty = "_NoiseScale";
  static constexpr std::string_view kNoiseDriftProperties[3] = {"_NoiseDriftX", "_NoiseDriftY", "_NoiseDriftZ"};
  // How sharply a see-through shape fades where it is seen edge on (0: it does not).
  static constexpr std::string_view kSoftEdgeProperty = "_SoftEdge";
  // The fog's, per metre, and the distance where it begins.
  static constexpr std::string_view kDensityProperty = "_Density";
  static constexpr std::string_view kStartDistanceProperty = "_StartDistance";
  // Whether the renderer reads a float of this name: any other is a slip of the designer's,
  // which would otherwise change nothing without a word.
  static bool knownFloat(std::string_view property);

  explicit Material(std::string name = "Material", Shading shading = Shading::Lit);

  std::string name;
  Shading shading;
  Color color;
  std::shared_ptr<Texture2D> mainTexture;
  Vec2 tiling{1, 1};
  Vec2 offset{0, 0};
  // Linear, may exceed 1; it only shows while the emission keyword is on.
  Color emissionColor{0, 0, 0, 1};
  float smoothness = 0.2f;
  BlendFactor srcBlend = BlendFactor::One;
  BlendFactor dstBlend = BlendFactor::Zero;
  bool zWrite = true;
  bool doubleSided = false;
  int renderQueue = kOpaqueQueue;

  void enableKeyword(std::string_view keyword);
  void disableKeyword(std::string_view keyword);
  void setKeyword(std::string_view keyword, bool on) { on ? enableKeyword(keyword) : disableKeyword(keyword); }
  bool isKeywordEnabled(std::string_view keyword) const;
  bool emissive() const { return isKeywordEnabled(kEmissionKeyword); }

  // The usual alpha-blended set-up: source alpha over one minus source alpha, no depth
  // writes, the transparent queue and the matching keywords.
  void makeTransparent();
  bool blends() const { return srcBlend != BlendFactor::One || dstBlend != BlendFactor::Zero; }
  bool transparent() const { return blends() || renderQueue >= 2500; }

  // Named extras: shader parameters and textures that only some shaders read.
  void setFloat(std::string_view property, float value);
  float getFloat(std::string_view property, float fallback = 0) const;
  void setTexture3D(std::string_view property, std::shared_ptr<Texture3D> texture);
  std::shared_ptr<Texture3D> getTexture3D(std::string_view property) const;
  void setTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
  std::shared_ptr<Texture2D> getTexture(std::string_view property) const;

  // Whether this material's shader knows the property (the colour, the main texture, the
  // emission colour of lit surfaces, and every extra set on it).
  bool hasProperty(std::string_view property) const;

  std::shared_ptr<Material> clone() const;

 private:
  std::set<std::string, std::less<>> keywords_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
  std::map<std::string, std::shared_ptr<Texture3D>, std::less<>> volumes_;
};

}  // namespace eng
