#pragma once
#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/texture.h"
#include "engine/render/assets/material_property.h"

namespace eng {

// How a material is shaded. Lit takes the scene's lights; Unlit shows its colour and texture
// as they are; Particle is unlit and tinted per particle; Fog is drawn over the whole screen
// by a full-screen pass and reads the depth of what was drawn before it.
enum class Shading { Lit, Unlit, Particle, Fog };

enum class BlendFactor { Zero, One, SrcAlpha, OneMinusSrcAlpha };

// What a surface looks like. Renderers share materials; a renderer that changes its own
// look works on a copy (see clone()).
class Material {
 public:
  // Queue values: opaque things first, then alpha-tested, then transparent ones back to front.
  static constexpr int kOpaqueQueue = 2000;
  static constexpr int kTransparentQueue = 3000;
  // The keywords that switch shader features ("_EMISSION", "_ALPHABLEND_ON", "_ALPHATEST_ON",
  // "_ALPHAPREMULTIPLY_ON" to designers).
  static constexpr MaterialKeyword kEmissionKeyword = MaterialKeyword::Emission;
  static constexpr MaterialKeyword kAlphaBlendKeyword = MaterialKeyword::AlphaBlend;
  static constexpr MaterialKeyword kAlphaTestKeyword = MaterialKeyword::AlphaTest;
  static constexpr MaterialKeyword kAlphaPremultiplyKeyword = MaterialKeyword::AlphaPremultiply;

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

  void enableKeyword(MaterialKeyword keyword) { keywords_[index(keyword)] = true; }
  void disableKeyword(MaterialKeyword keyword) { keywords_[index(keyword)] = false; }
  void setKeyword(MaterialKeyword keyword, bool on) { keywords_[index(keyword)] = on; }
  bool isKeywordEnabled(MaterialKeyword keyword) const { return keywords_[index(keyword)]; }
  bool emissive() const { return isKeywordEnabled(kEmissionKeyword); }

  // The usual alpha-blended set-up: source alpha over one minus source alpha, no depth
  // writes, the transparent queue and the matching keywords.
  void makeTransparent();
  bool blends() const { return srcBlend != BlendFactor::One || dstBlend != BlendFactor::Zero; }
  bool transparent() const { return blends() || renderQueue >= 2500; }

  // The extras that only some shaders read (material_property.h); one not set reads as the
  // fallback.
  void setFloat(FloatProperty property, float value);
  float getFloat(FloatProperty property, float fallback = 0) const;
  bool hasFloat(FloatProperty property) const { return floatsSet_[index(property)]; }
  void setTexture3D(VolumeProperty property, std::shared_ptr<Texture3D> texture);
  const std::shared_ptr<Texture3D>& getTexture3D(VolumeProperty property) const { return volumes_[index(property)]; }

  // Only lit surfaces show an emission colour.
  bool hasEmissionColor() const { return shading == Shading::Lit; }

  std::shared_ptr<Material> clone() const;

 private:
  template <class P>
  static size_t index(P property) { return static_cast<size_t>(property); }

  std::bitset<kMaterialKeywords> keywords_;
  std::array<float, kFloatProperties> floats_{};
  std::bitset<kFloatProperties> floatsSet_;
  std::array<std::shared_ptr<Texture3D>, kVolumeProperties> volumes_;
};

}  // namespace eng
