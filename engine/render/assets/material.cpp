/*
 * Sets up, reads and copies a surface's look: the extra properties sit in arrays indexed by their
 * enum handles, and a bit beside each float tells a stored value from one that was not set.
 */
#include "engine/render/assets/material.h"

namespace eng {

Material::Material(std::string n, Shading s) : name(std::move(n)), shading(s) {}

void Material::makeTransparent() {
  srcBlend = BlendFactor::SrcAlpha;
  dstBlend = BlendFactor::OneMinusSrcAlpha;
  zWrite = false;
  enableKeyword(kAlphaBlendKeyword);
  disableKeyword(kAlphaTestKeyword);
  disableKeyword(kAlphaPremultiplyKeyword);
  renderQueue = kTransparentQueue;
}

void Material::setFloat(FloatProperty p, float v) {
  floats_[index(p)] = v;
  // Without this bit a stored 0 would read as missing and give the fallback.
  floatsSet_[index(p)] = true;
}

float Material::getFloat(FloatProperty p, float fallback) const { return hasFloat(p) ? floats_[index(p)] : fallback; }

void Material::setTexture3D(VolumeProperty p, std::shared_ptr<Texture3D> t) { volumes_[index(p)] = std::move(t); }

std::shared_ptr<Material> Material::clone() const {
  // Textures are held by shared pointer, so the copy points at the same ones.
  auto copy = std::make_shared<Material>(*this);
  copy->name = name + " (Instance)";
  return copy;
}

}  // namespace eng
